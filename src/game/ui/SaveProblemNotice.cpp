#include "game/ui/SaveProblemNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/FileStore.h"
#include "engine/io/Prefs.h"
#include "engine/time/Time.h"
#include "game/run/Storage.h"

namespace vexgame {

bool SaveProblemNotice::IsShowing() const {
    const vex::GameObject* b = banner.Get();
    return b && b->activeSelf();
}

void SaveProblemNotice::Show(bool on) {
    vex::GameObject* b = banner.Get();
    if (!b || b->activeSelf() == on) return;
    b->SetActive(on);
    // The log says it once per episode; the store itself logs its failures at most once a minute.
    if (on && !logged_) vex::Log::Warning(std::string(kTitle) + ": the disk is full or not writable; the game keeps trying.");
    if (!on && logged_) vex::Log::Info("Progress is being saved again.");
    logged_ = on;
}

void SaveProblemNotice::Update() {
    const float now = vex::Time::realtimeSinceStartup();
    if (vex::Prefs::HasUnsavedChanges() && now >= nextRetry_) {
        nextRetry_ = now + kRetrySeconds;
        // Records whose journal the disk took at last are written to their files now.
        if (vex::Prefs::RetryUnsaved()) Storage::ReplayJournal();
    }
    Show(vex::Prefs::HasUnsavedChanges() || vex::FileStore::LastWriteFailed());
}

}  // namespace vexgame
