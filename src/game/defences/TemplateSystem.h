#pragma once
// TemplateSystem: dresses the battlefield for the current boss level. Boss levels take
// turns among a few prepared templates (boss level b uses template b mod their number); a
// template is one barrier row, one set of tower placements with their buttons, a
// background, extra background objects (ground tiles, trees, rocks), a fog tint and a
// barrier sprite sheet. Templates not in use stay inactive. It also chooses the boss
// picture of the wave-completed popup, which cycles by the number of pictures. The game
// controller calls SetBossParameters, SetLevelTiles, SetBarriers and SetLevelImages, in
// that order, when the game scene is set up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace vex

namespace vexgame {

class BarrierController;

// The extra objects one template switches on.
struct TemplateObjects {
    std::vector<vex::Ref<vex::GameObject>> gameObjects;
};

class TemplateSystem : public vex::Component {
public:
    // The barrier sheet of template t is "Barriers/" + BarrierSheetOf(t).
    static constexpr const char* kBarrierSheetPrefix = "Barriers/";

    // Per template: its barrier row (children are the barriers); its length is the number
    // of templates.
    std::vector<vex::Ref<vex::Transform>> barriers;
    // Per template: its tower placements, in groups whose children carry the placement sprites.
    std::vector<vex::Ref<vex::Transform>> levelTiles;
    // Per template: its tower buttons, one child per placement.
    std::vector<vex::Ref<vex::Transform>> towerButtons;
    // Boss pictures, chosen by boss level index modulo their number.
    std::vector<vex::Sprite*> bossImages;
    // Per template: extra objects to switch on.
    std::vector<TemplateObjects> backgroundObjects;
    vex::Ref<BarrierController> barrierController;
    // The battlefield background and its sprite per template.
    vex::Ref<vex::SpriteRenderer> background;
    std::vector<vex::Sprite*> backgroundSprites;
    // The fog layer and its tint per template.
    vex::Ref<vex::SpriteRenderer> fog;
    std::vector<vex::Color> fogColors;
    // The boss picture on the wave-completed popup.
    vex::Ref<vex::Image> bossImageOnLevelCompletePanel;

    int bossIndex = 0;
    // The number of templates.
    int maxBossCount = 0;
    int templateIndex = 0;

    // What SetLevelTiles found for the tower menu: the template's buttons and, paired by
    // position, the sprite renderer of every placement (group by group, in child order).
    std::vector<vex::Ref<vex::Button>> activeTowerButtons;
    std::vector<vex::Ref<vex::SpriteRenderer>> activePlacementSprites;

    // The template of boss level `_bossIndex`; the second argument is not used (the number
    // of templates is that of the barrier rows).
    void SetBossParameters(int _bossIndex, int _maxBossCount);
    // Switches on the template's placements and buttons and collects them for the tower menu.
    void SetLevelTiles();
    // Switches on the template's barrier row and hands it to the barrier controller.
    void SetBarriers();
    // Background, barrier sheet, popup boss picture, extra objects and fog of the template.
    void SetLevelImages();

    // The barrier sheet number of a template: its own, except that template 2 shares sheet 1.
    static int BarrierSheetOf(int templateIndex);
    // The boss picture shown at boss level `bossIndex` (none without pictures).
    vex::Sprite* BossImageFor(int bossIndex) const;
};

}  // namespace vexgame
