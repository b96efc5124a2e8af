#include "game/enemies/EnemyTemplates.h"

#include <memory>
#include <string>

#include "engine/nav/NavAgent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "game/enemies/ClickToMove.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"

namespace vexgame {

namespace {

// How one kind of enemy is put together around its body.
struct EnemyFrame {
    std::string name;
    // Height of the health bar's centre above the feet, and its width factor.
    float healthBarHeight = 0.58f;
    float healthBarWidth = 1.0f;
    const char* healthBarFill = "enemy_healthbar_fill";
    // The circle the towers find, around the middle of the body.
    float colliderRadius = 0.22f;
    float colliderHeight = 0.22f;
    // How far the agent keeps from obstacles.
    float agentRadius = 0.22f;
};

// Every enemy is drawn a fifth larger than its art, so it reads clearly on a phone screen
// (a soldier stands about a ninth of the screen's width). Everything below is in the
// enemy's own, scaled space.
constexpr float kEnemyScale = 1.2f;

// The health bar art: an 84 x 16 pixel frame around an 80 pixel fill whose pivot is its
// left end, at 160 pixels per unit.
constexpr float kFillHalfWidth = 40.0f / 160.0f;

void BuildHealthBar(vex::Transform* enemy, const EnemyFrame& frame) {
    vex::GameObject* bar = vex::GameObject::Create("HealthBar", enemy);
    bar->transform()->SetLocalPosition({0, frame.healthBarHeight, 0});
    bar->transform()->SetLocalScale({frame.healthBarWidth, 1, 1});
    bar->AddComponent<vex::SortingGroup>();
    auto* back = bar->AddComponent<vex::SpriteRenderer>();
    back->SetSprite("enemy_healthbar_bg");

    vex::GameObject* filled = vex::GameObject::Create("HealthBarFilled", bar->transform());
    filled->transform()->SetLocalPosition({-kFillHalfWidth, 0, 0});
    auto* fill = filled->AddComponent<vex::SpriteRenderer>();
    fill->SetSprite(frame.healthBarFill);
    fill->SetSortingOrder(1);
    bar->SetActive(false);  // shown by the first blow
}

vex::GameObject* BuildEnemy(vex::Transform* parent, const EnemyBody& body, const EnemyFrame& frame, int id) {
    vex::ConstructionScope scope;
    vex::GameObject* go = vex::GameObject::Create(frame.name, parent);
    go->SetLayer(Enemy::kLayer);
    go->transform()->SetLocalScale({kEnemyScale, kEnemyScale, 1});
    body.Build(go->transform());  // the first child
    BuildHealthBar(go->transform(), frame);

    Enemy* enemy = go->AddComponent<Enemy>();
    enemy->id = id;
    auto* agent = go->AddComponent<vex::NavAgent>();
    agent->radius = frame.agentRadius;
    agent->maxSpeed = 0.6f;
    auto* collider = go->AddComponent<vex::CircleCollider2D>(frame.colliderRadius, vex::Vector2{0, frame.colliderHeight});
    collider->SetEnabled(false);  // from Init until death
    go->AddComponent<ClickToMove>();
    return go;
}

vex::Prefab MakePrefab(EnemyBodyLook look, EnemyFrame frame, int id) {
    auto body = std::make_shared<const EnemyBody>(std::move(look));
    return [body, frame, id](vex::Transform* parent) { return BuildEnemy(parent, *body, frame, id); };
}

}  // namespace

vex::Prefab EnemyTemplates::Soldier(char variant, int id) {
    EnemyFrame frame;
    frame.name = std::string("Soldier_") + variant;
    return MakePrefab(EnemyBody::Soldier(variant), frame, id);
}

vex::Prefab EnemyTemplates::AggressiveMinion() {
    EnemyFrame frame;
    frame.name = "AggressiveMinion";
    frame.healthBarHeight = 0.64f;
    frame.colliderRadius = 0.24f;
    frame.colliderHeight = 0.26f;
    return MakePrefab(EnemyBody::Minion(), frame, EnemySpawner::kAggressiveFolder);
}

vex::Prefab EnemyTemplates::Boss() {
    EnemyFrame frame;
    frame.name = "Boss";
    frame.healthBarHeight = 1.22f;
    frame.healthBarWidth = 1.4f;
    frame.healthBarFill = "enemy_healthbar_fill_boss";
    frame.colliderRadius = 0.42f;
    frame.colliderHeight = 0.48f;
    frame.agentRadius = 0.25f;
    return MakePrefab(EnemyBody::Boss(), frame, EnemySpawner::kBossFolder);
}

std::vector<EnemyPack> EnemyTemplates::Packs() {
    const vex::Prefab minion = AggressiveMinion();
    const vex::Prefab boss = Boss();
    std::vector<EnemyPack> packs;
    for (char variant : {'a', 'b', 'c'}) {
        EnemyPack pack;
        pack.defaultEnemies = {Soldier(variant, 1)};
        pack.aggresiveEnemy = minion;
        pack.boss = boss;
        packs.push_back(std::move(pack));
    }
    return packs;
}

std::vector<EnemyIcons> EnemyTemplates::IconPacks() {
    EnemyIcons icons;
    icons.defaultCharacterSprite = vex::Sprites::Get("ui_wave_normal");
    icons.aggressiveCharacterSprite = vex::Sprites::Get("ui_wave_aggressive");
    icons.bossCharacterSprite = vex::Sprites::Get("ui_wave_boss");
    return {icons};
}

}  // namespace vexgame
