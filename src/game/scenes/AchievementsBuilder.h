#pragma once
// The awards panel's contents: one row per achievement of assets/content/Achievements.json
// in the list "Content" of panel 2 ("AchievementPanel/ItemsPanelParent/Content"), each with
// its icon ("PowerUpImage"), title, description, gem prize, progress bar with percentage,
// a star per level and a claim button named "Claim" + the row's ID (so a script can
// `click ClaimWaves`); and the two badges on the AWARDS tab ("TabButton2"). Every row is
// handed to the achievement controller in the file's order.
#include <string>
#include <vector>

namespace vex {
class Transform;
}

namespace vexgame {

class AchivementController;
class Achivement;

// One row as the content file describes it.
struct AchievementRowContent {
    std::string ID;
    std::string type;
    std::string icon;
    std::vector<std::string> titles;
    std::string description;
    std::vector<int> limits;
    std::vector<int> prizes;
};

// The rows of the content file (none, with a warning, when it cannot be read).
std::vector<AchievementRowContent> LoadAchievementContent();

// Builds the rows into the panel list under `canvas` ("UICanvas") and the badges on its
// AWARDS tab, and wires them into `controller`. Nothing when either is missing.
void BuildAchievements(AchivementController* controller, vex::Transform* canvas);

// The plain and the counting badge on `tab`, wired into `controller` (both hidden).
void BuildAchievementBadges(AchivementController* controller, vex::Transform* tab);

// One row under `list` from `content` (for the game scene and the tests).
Achivement* BuildAchievementRow(vex::Transform* list, const AchievementRowContent& content);

}  // namespace vexgame
