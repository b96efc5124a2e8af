#pragma once
// Subject: an ordered list of observers for one kind of game event. The achievement
// controller owns one per notification operation; a report walks the list in the order the
// rows were added. The list is not changed while a report runs (nothing in the game adds or
// removes a row from inside a report), and a report allocates nothing.
#include <cstddef>
#include <vector>

namespace vexgame {

class Observer;

class Subject {
public:
    // Appends `observer` (a row may be added more than once; each copy is told).
    void AddObserver(Observer* observer);
    // Removes the first occurrence of `observer`; nothing when it is not in the list.
    void RemoveObserver(Observer* observer);
    // Tells every observer, in list order.
    void Notify(float value, bool incremental);

    std::size_t Count() const { return observers_.size(); }
    const std::vector<Observer*>& observers() const { return observers_; }

private:
    std::vector<Observer*> observers_;
};

}  // namespace vexgame
