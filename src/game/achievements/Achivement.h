#pragma once
// Achivement: one row of the awards panel, a tiered goal that counts one kind of game event
// over the whole life of the installation. The row shows its title, its description with the
// current threshold, a bar and percentage of the way from the previous threshold, the gem
// prize of the level, a star per level and a claim button. When the count reaches the
// threshold the row is ready: the button turns green, the badge on the AWARDS tab counts it,
// and a row that becomes ready while the panel is closed moves to the top of the list.
// Claiming pays the level's gems with the level-up flash and moves on to the next level;
// after the last level the row is completed for good: "Completed", a full bar, the max
// button and the yellow frame, and it no longer listens.
//
// The scene builder sets the row's content and its interface pieces; the controller
// attaches it to the subjects of its kind, loads its progress and saves it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/achievements/AchivementType.h"
#include "game/achievements/Observer.h"

namespace vex {
class Button;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class Achivement : public vex::Component, public Observer {
public:
    // Key of the row's saved progress; unique among the rows.
    std::string ID;
    AchivementType achivementType = AchivementType::WaveComplete;
    // Every "*" is replaced by the current threshold.
    std::string achivementDescription;
    // One title per level; the shown one is at min(level, count - 1).
    std::vector<std::string> achivementTitles;
    // Ascending thresholds of the count, one per level (and per star).
    std::vector<int> achivementLimits;
    // Gems paid for the level of the same index.
    std::vector<int> achivementPrizes;
    bool isReadyToCollect = false;
    // Levels already claimed, 0 .. the number of thresholds.
    int achivementLevel = 0;
    // The current threshold.
    float achivementLimit = 0;
    // The cumulative count.
    float value = 0;

    vex::Ref<vex::Text> titleText;
    vex::Ref<vex::Text> descriptionText;
    vex::Ref<vex::Text> prizeText;
    vex::Ref<vex::Text> progressionText;
    vex::Ref<vex::Text> claimText;
    vex::Ref<vex::Image> progressionFilledImage;
    vex::Ref<vex::Button> collectButton;
    // Parent of the star images, one per level.
    vex::Ref<vex::Transform> stars;
    vex::Sprite* starSprite = nullptr;
    vex::Sprite* passiveStarSprite = nullptr;
    // The claim button's state last applied to its caption colours.
    bool cachedButtonState = false;

    // A report of `v` from the subject of the row's kind.
    void OnNotify(float v, bool incremental) override;
    // Takes the current level's threshold, description, bar and prize, or the completed look.
    void SetAchivementLimit();
    // The description with every "*" replaced by the threshold.
    void SetDescription();
    // The bar, percentage and claim button from the count (only below the last level).
    void CheckValue();
    // Lit stars for the claimed levels and the title of the level.
    void SetStarStates();
    // The claim: pays the level's gems and moves to the next level.
    void GetAchivementPrizeWithLevelUp();

    int LevelCount() const { return static_cast<int>(achivementLimits.size()); }
    bool IsCompleted() const { return achivementLevel >= LevelCount(); }

protected:
    void Awake() override;

private:
    // The claim button's image, looked up once.
    vex::Image* ButtonImage();
    void ApplyCompletedLook();

    vex::Image* buttonImage_ = nullptr;
    bool buttonImageLooked_ = false;
    bool frameAdded_ = false;
    // The percentage last written, so a report that does not move it writes nothing.
    int shownPercent_ = -1;
};

}  // namespace vexgame
