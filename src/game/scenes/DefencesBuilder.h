#pragma once
// The game scene's defences: the three level templates read from
// assets/content/LevelTemplates.json. For each template it builds, inactive, the barrier
// row ("Barriers_<t>" under the barrier controller's object, each barrier with its
// "RockCollider" obstacle), the tower placements ("LevelTiles_<t>", groups "Left" and
// "Right" of "Placement_<i>" sprites), their buttons ("TowerButtons_<t>" in the canvas
// "TowerButtonsCanvas", one "TowerButton_<i>" over each placement), the ground tiles
// ("Ground_<t>": grass, the road and its grass edges) and the decorations
// ("Decorations_<t>"). It also builds the background, the fog band over the enemies'
// entry, sets the walkable ground of the navigation map, and returns the TemplateSystem
// that switches one template on when the game controller sets up.
namespace vex {
class NavMap;
class Transform;
}  // namespace vex

namespace vexgame {

class BarrierController;
class TemplateSystem;
class UIPanelController;

// Builds the templates under `battlefield` and wires the template system to `barriers`
// and the map `nav` (whose walkable outline it sets).
TemplateSystem* BuildDefences(vex::Transform* battlefield, vex::NavMap* nav, BarrierController* barriers);

// Points the template system's boss picture at the wave-completed popup's "BossIcon".
void ConnectDefencesToPanels(TemplateSystem* templates, UIPanelController* panels);

}  // namespace vexgame
