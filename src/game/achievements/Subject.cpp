/*
 * Holds observer pointers it does not own and calls them in turn; null is refused on adding
 * because Notify uses each entry unchecked, and a row added twice needs two removals.
 */
#include "game/achievements/Subject.h"

#include <algorithm>

#include "game/achievements/Observer.h"

namespace vexgame {

void Subject::AddObserver(Observer* observer) {
    if (observer) observers_.push_back(observer);
}

void Subject::RemoveObserver(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end()) observers_.erase(it);
}

void Subject::Notify(float value, bool incremental) {
    for (Observer* observer : observers_) observer->OnNotify(value, incremental);
}

}  // namespace vexgame
