#pragma once
// RateUsController: the rating prompt. When the player sets a new wave record at wave 10 or
// 35, the game controller asks for it 3 seconds later (RateUsEvent); it opens unless the
// player has already rated ("RateUs" is 1) or has answered or closed it once in this run of
// the program. The prompt shows five stars (all lit at first; a star button lights that
// many), the gems it pays (10 at wave 10, 30 otherwise), a rate button and a close button.
// The stars pop in one after another, a dimmer fades in behind the panel and catches every
// touch, and the panel unfolds sideways, all on the unscaled clock; once it has unfolded the
// game stands still, and closing gives back the speed it had.
//
// Rating pays the gems, flown from the prompt to the counter by the panel controller, and
// sets "RateUs" to 1: both are stored as one, before the gems are shown flying. Four or five
// stars also send the crash-reporting record "Rate us clicked." + stars and open the game's
// page in the store through the address opener.
//
// Where the prompt's own choices would misbehave it keeps the game sound: a second ask while
// it is open, a second close and a rate press during the closing fold do nothing, so the
// gems are paid once and the speed given back is never the paused one.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class UIPanelController;

class RateUsController : public vex::Component {
public:
    static constexpr const char* kStorePage = "market://details?id=com.tarvek.vexmoor";
    static constexpr const char* kRateEvent = "Rate us clicked.";
    static constexpr int kStarCount = 5;

    // Pays the gems; when not wired, the panel controller on "UICanvas".
    vex::Ref<UIPanelController> uiPanelController;
    // The panel, opened and closed by its horizontal scale.
    vex::Ref<vex::RectTransform> rateUsPanel;
    // Parent of the star images, in order.
    vex::Ref<vex::Transform> stars;
    vex::Sprite* starActiveSprite = nullptr;
    vex::Sprite* starPassiveSprite = nullptr;
    vex::Ref<vex::Text> gemValueText;
    // The dimmer behind the panel.
    vex::Ref<vex::Image> mask;

    // The gems offered.
    int gemValue = 0;
    // The chosen number of stars, 1..5.
    int rateIndex = kStarCount;
    // The prompt has been answered or closed in this run of the program.
    static inline bool rateUsFlag = false;
    // The game's speed before the prompt stopped it.
    float cachedTimeScale = 1.0f;

    // Shows the prompt unless the player already rated or answered it in this run.
    void RateUsEvent();
    // Lights the first `starIndex` stars (the star buttons).
    void SetRateUsPanel(int starIndex);
    // Rates with the lit stars (the rate button).
    void Rate();
    // Opens or closes the prompt (false: the close button).
    void SetRateUsPanelState(bool isActive);

    // Whether the prompt is open (from the ask until a close).
    bool isOpen() const { return open_; }
    // {"open", "rateIndex", "gemValue"} for the headless dump.
    nlohmann::ordered_json Dump() const;

protected:
    void Start() override;

private:
    UIPanelController* Panels();

    bool open_ = false;
};

}  // namespace vexgame
