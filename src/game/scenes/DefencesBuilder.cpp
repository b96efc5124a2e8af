#include "game/scenes/DefencesBuilder.h"

#include <tuple>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/nav/NavMap.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/defences/TemplateSystem.h"
#include "game/enemies/ClickToMove.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

using Json = nlohmann::ordered_json;
using vex::GameObject;
using vex::Transform;
using vex::Vector2;

constexpr const char* kContentName = "content/LevelTemplates";
// Interface pixels per world unit: the canvas is 1920 high and the camera shows 12 units.
constexpr float kCanvasUnitsPerWorldUnit = 160.0f;
constexpr Vector2 kButtonSize{152.0f, 128.0f};
// The battlefield's tile grid: unit squares centred on half units across, whole units up,
// reaching past the top of a narrow phone's taller view (7.3 units above the centre).
constexpr float kGridHalfWidth = 4.0f;
constexpr int kGridBottomRow = -6;
constexpr int kGridTopRow = 8;
// Draw orders inside the "Background" layer.
constexpr int kOrderBackground = -100;
constexpr int kOrderGrass = -30;
constexpr int kOrderRoad = -20;
constexpr int kOrderRoadEdge = -10;
constexpr int kOrderPlacement = 0;
// The fog band over the enemies' entry: from this height up past the screen's top (on
// narrow phones too).
constexpr float kFogBottom = 3.7f;
constexpr float kFogHeight = 4.2f;
constexpr const char* kFogSprite = "fog_band";
constexpr const char* kFogSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="256" viewBox="0 0 32 256">)svg"
    R"svg(<defs><linearGradient id="f" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
    R"svg(<stop offset="0%" stop-color="#ffffff" stop-opacity="1"/>)svg"
    R"svg(<stop offset="45%" stop-color="#ffffff" stop-opacity="0.6"/>)svg"
    R"svg(<stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>)svg"
    R"svg(</linearGradient></defs><rect width="32" height="256" fill="url(#f)"/></svg>)svg";

// A number of the level templates; anything but a finite number gives the fallback, and
// coordinates and scales are held to +-kMaxContentNumber, far beyond any battlefield.
constexpr double kMaxContentNumber = 1000.0;
float Num(const Json& j, float fallback) {
    if (!j.is_number()) return fallback;
    const double v = j.get<double>();
    if (!std::isfinite(v)) return fallback;
    return static_cast<float>(std::clamp(v, -kMaxContentNumber, kMaxContentNumber));
}
Vector2 Point(const Json& j) { return j.is_array() && j.size() >= 2 ? Vector2(Num(j[0], 0), Num(j[1], 0)) : Vector2(); }
vex::Color ColorOf(const Json& j) {
    if (!j.is_array() || j.size() < 4) return vex::Color::Clear();
    return {Num(j[0], 1), Num(j[1], 1), Num(j[2], 1), Num(j[3], 0)};
}
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
const Json& Field(const Json& j, const char* key) {
    static const Json kNone;
    auto it = j.find(key);
    return it != j.end() ? *it : kNone;
}

vex::SpriteRenderer* AddSprite(GameObject* go, vex::Sprite* sprite, const char* layer, int order) {
    auto* r = go->AddComponent<vex::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

GameObject* Place(const std::string& name, Transform* parent, Vector2 at, float scale = 1.0f) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    if (scale != 1.0f) go->transform()->SetLocalScale({scale, scale, 1});
    return go;
}

// Ground tiles are drawn a little larger than the one-unit grid, so that on small screens,
// where a unit is not a whole number of pixels and each tile lands on whole pixels of its
// own, neighbours still overlap instead of showing a hairline of the backdrop between them.
constexpr float kTileOverlap = 1.03f;

// A stable pick between two looks for the tile at column/row (no visible pattern).
bool Alternate(int column, int row) { return ((column * 73856093) ^ (row * 19349663)) & 4; }

// The ground of one template: grass everywhere, the road from the top down to its bottom
// with its grass edges, all on the "Background" layer.
GameObject* BuildGround(Transform* parent, int t, const std::vector<vex::Sprite*>& set, float roadHalf,
                        float roadBottom) {
    GameObject* ground = GameObject::Create("Ground_" + std::to_string(t), parent);
    if (set.size() < 6) {
        vex::Log::Warning("Level templates: template " + std::to_string(t) + " has no full ground set.");
        return ground;
    }
    Transform* g = ground->transform();
    for (int row = kGridBottomRow; row <= kGridTopRow; ++row) {
        const float y = static_cast<float>(row);
        const bool roadRow = y - 0.5f >= roadBottom - 1e-3f;
        for (float x = -kGridHalfWidth + 0.5f; x < kGridHalfWidth; x += 1.0f) {
            const int column = static_cast<int>(x + kGridHalfWidth);
            const bool road = roadRow && x > -roadHalf && x < roadHalf;
            const size_t look = (road ? 2 : 0) + (Alternate(column, row) ? 1 : 0);
            AddSprite(Place("Tile", g, {x, y}, kTileOverlap), set[look], "Background", road ? kOrderRoad : kOrderGrass);
        }
        if (!roadRow) continue;
        // The edges' grass lies on the road's outer 0.15 units. They overlap along the road as
        // the tiles do, and reach a little past it so the road tiles' overlap stays under them.
        for (const auto& [name, x, look] : {std::tuple{"EdgeLeft", -roadHalf + 0.15f, set[4]},
                                            std::tuple{"EdgeRight", roadHalf - 0.15f, set[5]}}) {
            GameObject* edge = Place(name, g, {x, y});
            edge->transform()->SetLocalScale({1.12f, kTileOverlap, 1});
            AddSprite(edge, look, "Background", kOrderRoadEdge);
        }
    }
    ground->SetActive(false);
    return ground;
}

GameObject* BuildDecorations(Transform* parent, int t, const Json& list) {
    GameObject* folder = GameObject::Create("Decorations_" + std::to_string(t), parent);
    if (list.is_array())
        for (const Json& d : list) {
            if (!d.is_object()) continue;
            const Vector2 at{Num(Field(d, "x"), 0), Num(Field(d, "y"), 0)};
            GameObject* go = Place(Text(d, "sprite"), folder->transform(), at, Num(Field(d, "scale"), 1));
            vex::SpriteRenderer* r = AddSprite(go, vex::Sprites::Get(Text(d, "sprite")), "Default",
                                               ClickToMove::SortingOrderFor(at.y));
            r->SetFlipX(Field(d, "flip").is_boolean() && Field(d, "flip").get<bool>());
        }
    folder->SetActive(false);
    return folder;
}

struct BarrierLook {
    float scale = 0.78f;
    Vector2 collider{0.36f, 0.3f};
    Vector2 colliderOffset{0.0f, 0.14f};
};

// One template's barrier row: each barrier a standing sprite with its obstacle child.
Transform* BuildBarrierRow(Transform* parent, int t, const Json& list, const BarrierLook& look) {
    GameObject* row = GameObject::Create("Barriers_" + std::to_string(t), parent);
    int i = 0;
    if (list.is_array())
        for (const Json& p : list) {
            const Vector2 at = Point(p);
            GameObject* go = Place("Barrier_" + std::to_string(i++), row->transform(), at, look.scale);
            AddSprite(go, nullptr, "Default", ClickToMove::SortingOrderFor(at.y));
            GameObject* rock = GameObject::Create(Barrier::kColliderName, go->transform());
            auto* obstacle = rock->AddComponent<vex::NavObstacle>();
            obstacle->shape = vex::NavObstacleShape::Box;
            obstacle->size = {look.collider.x / look.scale, look.collider.y / look.scale};
            obstacle->center = {look.colliderOffset.x / look.scale, look.colliderOffset.y / look.scale};
            go->AddComponent<Barrier>();
        }
    row->SetActive(false);
    return row->transform();
}

// One template's placements (groups of spot sprites) and their buttons over them.
void BuildPlacements(Transform* parent, Transform* buttonsParent, int t, const Json& groups, TemplateSystem* templates) {
    GameObject* tiles = GameObject::Create("LevelTiles_" + std::to_string(t), parent);
    vex::RectTransform* buttons = vex::RectTransform::Create("TowerButtons_" + std::to_string(t), buttonsParent);
    buttons->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    buttons->SetSizeDelta({0, 0});
    buttons->SetAnchoredPosition({0, 0});
    vex::Sprite* spot = vex::Sprites::Get("tower_spot");
    int index = 0;
    if (groups.is_array())
        for (size_t g = 0; g < groups.size(); ++g) {
            GameObject* group = GameObject::Create(g == 0 ? "Left" : g == 1 ? "Right" : "Group_" + std::to_string(g),
                                                   tiles->transform());
            if (!groups[g].is_array()) continue;
            for (const Json& p : groups[g]) {
                const Vector2 at = Point(p);
                const std::string n = std::to_string(index++);
                AddSprite(Place("Placement_" + n, group->transform(), at), spot, "Background", kOrderPlacement);
                vex::RectTransform* rt = vex::RectTransform::Create("TowerButton_" + n, buttons->transform());
                rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rt->SetSizeDelta(kButtonSize);
                rt->SetAnchoredPosition(at * kCanvasUnitsPerWorldUnit);
                vex::Image* hit = rt->gameObject()->AddComponent<vex::Image>();
                hit->SetColor(vex::Color::Clear());  // the placement sprite is what shows
                rt->gameObject()->AddComponent<vex::Button>()->SetTargetGraphic(hit);
            }
        }
    tiles->SetActive(false);
    buttons->gameObject()->SetActive(false);
    templates->levelTiles.emplace_back(tiles->transform());
    templates->towerButtons.emplace_back(buttons->transform());
}

std::optional<Json> LoadContent() {
    std::optional<std::string> text = vex::Resources::LoadText(kContentName);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<Json> json = vex::Json::Parse(*text, &error);
    if (!json || !json->is_object() || !Field(*json, "templates").is_array()) {
        vex::Log::Warning(std::string("Level templates: ") + kContentName + " holds no \"templates\" list" +
                          (error.empty() ? "" : " (" + error + ")") + "; the battlefield stays bare.");
        return std::nullopt;
    }
    return json;
}

}  // namespace

TemplateSystem* BuildDefences(Transform* battlefield, vex::NavMap* nav, BarrierController* barriers) {
    TemplateSystem* templates = GameObject::Create("TemplateSystem")->AddComponent<TemplateSystem>();
    templates->barrierController = barriers;
    if (barriers) barriers->nav2D = nav;
    std::optional<Json> content = LoadContent();
    if (!content) return templates;
    const Json& c = *content;

    if (nav && Field(c, "walkable").is_array()) {
        nav->outline.clear();
        for (const Json& p : Field(c, "walkable")) nav->outline.push_back(Point(p));
    }
    const Json& road = Field(c, "road");
    const float roadHalf = Num(Field(road, "halfWidth"), 2.0f);
    const float roadBottom = Num(Field(road, "bottom"), -2.5f);
    BarrierLook look;
    const Json& barrier = Field(c, "barrier");
    look.scale = Num(Field(barrier, "scale"), look.scale);
    if (Field(barrier, "collider").is_array()) look.collider = Point(Field(barrier, "collider"));
    if (Field(barrier, "colliderOffset").is_array()) look.colliderOffset = Point(Field(barrier, "colliderOffset"));
    if (Field(c, "bossImages").is_array())
        for (const Json& name : Field(c, "bossImages"))
            if (name.is_string())
                if (vex::Sprite* s = vex::Sprites::Get(name.get<std::string>())) templates->bossImages.push_back(s);

    // The background under every tile, and the fog band drawn over the enemies' entry.
    GameObject* background = Place("Background", battlefield, {0, (kGridTopRow + kGridBottomRow) * 0.5f});
    background->transform()->SetLocalScale({2 * kGridHalfWidth, kGridTopRow - kGridBottomRow + 1.0f, 1});
    templates->background = AddSprite(background, nullptr, "Background", kOrderBackground);
    if (!vex::Sprites::Has(kFogSprite)) vex::Sprites::AddSvg(kFogSprite, kFogSvg, {0.5f, 0.0f}, 32.0f);
    GameObject* fog = Place("Fog", battlefield, {0, kFogBottom});
    fog->transform()->SetLocalScale({2 * kGridHalfWidth, kFogHeight / 8.0f, 1});  // the sprite is 1 x 8 units
    templates->fog = AddSprite(fog, vex::Sprites::Get(kFogSprite), "Foreground", 0);
    templates->fog->SetColor(vex::Color::Clear());

    vex::Canvas* canvas = vex::Canvas::Create("TowerButtonsCanvas", 0);
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(1.0f);  // world units and canvas units keep one scale

    Transform* rowParent = barriers ? barriers->transform() : battlefield;
    const Json& list = Field(c, "templates");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& t = list[i];
        const int index = static_cast<int>(i);
        templates->barriers.emplace_back(BuildBarrierRow(rowParent, index, Field(t, "barriers"), look));
        BuildPlacements(battlefield, canvas->transform(), index, Field(t, "towerPlacements"), templates);
        TemplateObjects extra;
        extra.gameObjects.emplace_back(
            BuildGround(battlefield, index, vex::Sprites::GetSet(Text(t, "ground")), roadHalf, roadBottom));
        extra.gameObjects.emplace_back(BuildDecorations(battlefield, index, Field(t, "decorations")));
        templates->backgroundObjects.push_back(std::move(extra));
        templates->backgroundSprites.push_back(vex::Sprites::Get(Text(t, "background")));
        templates->fogColors.push_back(ColorOf(Field(t, "fog")));
    }
    return templates;
}

void ConnectDefencesToPanels(TemplateSystem* templates, UIPanelController* panels) {
    if (!templates || !panels) return;
    vex::RectTransform* popup = panels->waveReachPanel.Get();
    Transform* icon = popup ? popup->transform()->Find("BossIcon") : nullptr;
    if (vex::Image* image = icon ? icon->gameObject()->GetComponent<vex::Image>() : nullptr)
        templates->bossImageOnLevelCompletePanel = image;
}

}  // namespace vexgame
