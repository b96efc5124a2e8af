#pragma once
// SaveProblemNotice: the small banner of the game scene that tells the player progress
// cannot be saved (a full disk, a folder that refuses writes). It watches the preference
// store and the record files every frame; while a change waits to be stored, or the last
// record write failed, the banner shows, and every kRetrySeconds of real time the waiting
// preference changes are written again, so they reach the disk as soon as space returns.
// Once everything is stored the banner hides. Built with the game scene's interface.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class GameObject;
}  // namespace vex

namespace vexgame {

class SaveProblemNotice : public vex::Component {
public:
    static constexpr const char* kTitle = "Progress cannot be saved";
    static constexpr const char* kDetail = "The disk is full or not writable. Retrying...";
    static constexpr float kRetrySeconds = 5.0f;

    // The banner shown while saving fails (hidden otherwise).
    vex::Ref<vex::GameObject> banner;

    // True while the banner is up.
    bool IsShowing() const;

protected:
    void Update() override;

private:
    void Show(bool on);

    float nextRetry_ = 0.0f;
    bool logged_ = false;
};

}  // namespace vexgame
