/*
 * Builds one scene entirely in code: camera, tiled ground, a navigation map with three rocks, a
 * walking soldier, a spark emitter, a sign and a small interface. BuildDemoScene creates the
 * objects and hands references between them; the behaviour lives in three small components that
 * start work in Start. Heartbeat runs a routine, Patrol reacts to its agent's arrival signal, and
 * TapCounter reacts to its button's click. Patrol and TapCounter use sibling components without
 * checking for null, so the builder must put the agent and the button on the same objects.
 */
#include "game/scenes/DemoScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vexgame {
namespace {

using namespace vex;

// Announces each passing second of game time, so a headless run shows the loop running.
class Heartbeat : public Component {
public:
    int beats = 0;

protected:
    void Start() override { StartCoroutine(Beat()); }

private:
    // The endless loop is harmless because each pass gives control back at co_await; without that
    // wait the first call would never return.
    Routine Beat() {
        while (true) {
            co_await WaitForSeconds(1.0f);
            ++beats;
            Log::Info("Demo heartbeat " + std::to_string(beats));
        }
    }
};

// Walks a soldier between the top of the field and the castle, around the rocks.
class Patrol : public Component {
public:
    // Both ends are world points inside the map's outline, and a is also where the walker is
    // placed, so the first leg runs from a to b.
    Vector2 a{0, 6.5f};
    Vector2 b{0, -2.5f};

protected:
    void Start() override {
        agent_ = GetComponent<NavAgent>();
        // Each arrival flips the direction and sets the next destination, which keeps the walk
        // going without any polling. The handler is connected before the first destination is set,
        // so no arrival can be missed.
        agent_->OnDestinationReached.Connect([this] {
            toB_ = !toB_;
            agent_->SetDestination(toB_ ? b : a);
        });
        agent_->SetDestination(b);
    }
    void Update() override {
        // Face the way the soldier walks.
        Vector2 next = agent_->NextPathPoint();
        // The sign of the horizontal distance to the next path point picks the facing: walking
        // from x 0.5 towards 0.2 gives -0.3, so the sprite is flipped. Within 0.01 the last facing
        // is kept, which stops flicker on straight vertical stretches.
        float dx = next.x - transform()->position().x;
        if (auto* sr = GetComponent<SpriteRenderer>(); sr && std::abs(dx) > 0.01f) sr->SetFlipX(dx < 0);
    }

private:
    NavAgent* agent_ = nullptr;
    // Starts true to match the first destination, b. If it started false, the first arrival at b
    // would choose b again instead of a.
    bool toB_ = true;
};

// The demo's button: counts presses and throws a shower of sparks from the castle.
class TapCounter : public Component {
public:
    // The builder fills in these three pointers after adding the component. They are read at each
    // press without a null check, so they must be set before the first press and outlive the
    // button.
    Text* label = nullptr;
    ParticleSystem* burst = nullptr;
    Transform* castle = nullptr;
    int taps = 0;

protected:
    void Start() override {
        GetComponent<Button>()->onClick.Connect([this] {
            ++taps;
            label->SetText("Taps: <color=#FFD84AFF>" + std::to_string(taps) + "</color>");
            burst->Emit(40);
            TransformTweens::PunchScale(castle, {0.15f, 0.15f, 0}, 0.4f);
            Log::Info("Demo button pressed " + std::to_string(taps));
        });
    }
};

// Creates a sprite under the parent; pos is a world position, set after parenting. Within one
// sorting layer, a higher order draws in front.
GameObject* SpriteObject(const std::string& name, const std::string& sprite, Vector3 pos, Transform* parent,
                         const std::string& layer = "Default", int order = 0) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return go;
}

// One state holding the walk frames, played at 8 frames a second.
std::shared_ptr<AnimatorController> WalkController() {
    auto c = std::make_shared<AnimatorController>("DemoSoldier");
    c->AddState("Walk").AddFrames("soldier_b_side_walk", 8);
    return c;
}

}  // namespace

void BuildDemoScene() {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // With an orthographic size of 6 around y 2, the view spans y -4 to 8, the same rows the
    // ground loop fills.
    cam->transform()->SetPosition({0, 2, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackgroundColor(Color::FromRGBA32(0x5BA84AFF));

    auto* field = GameObject::Create("Demo");
    field->AddComponent<Heartbeat>();
    // Ground: grass tiles either side of a dirt path.
    for (int y = -4; y <= 8; ++y) {
        for (int x = -4; x <= 4; ++x) {
            bool path = x == 0;
            // Column 0 is path. Elsewhere the second grass falls on diagonals where x + y divides
            // by 3; negative sums work too, since -4 + 1 = -3 also leaves remainder 0.
            SpriteObject("Tile", path ? "ground_path_a" : ((x + y) % 3 == 0 ? "ground_grass_b" : "ground_grass_a"),
                         {static_cast<float>(x), static_cast<float>(y), 0}, field->transform(), "Background");
        }
    }
    SpriteObject("Tree", "deco_tree", {-2.6f, 5.2f, 0}, field->transform(), "Default", 10);
    SpriteObject("Bush", "deco_bush", {2.4f, 0.8f, 0}, field->transform(), "Default", 10);
    auto* castle = SpriteObject("Castle", "castle", {0, -3.9f, 0}, field->transform(), "Default", 50);

    // Rocks across the path that the walker steps around.
    auto* map = GameObject::Create("NavMap", field->transform());
    auto* nav = map->AddComponent<NavMap>();
    // The walkable rectangle, in world units. Both patrol ends must stay inside it with room for
    // the agent's radius: b at y -2.5 is 0.5 above the lower edge.
    nav->outline = {{-3.2f, -3.0f}, {3.2f, -3.0f}, {3.2f, 7.5f}, {-3.2f, 7.5f}};
    nav->agentRadius = 0.25f;
    const float rockX[] = {-1.4f, 0.2f, 1.6f};
    for (int i = 0; i < 3; ++i) {
        // Rocks step up to the right at y 1.6, 2.4 and 3.2. The middle one's obstacle is centred
        // at (0.2, 2.6) and 1.1 wide, so it covers x 0 and blocks the straight line between the
        // patrol ends.
        auto* rock = SpriteObject("Rock" + std::to_string(i), "barrier_rock_0", {rockX[i], 1.6f + 0.8f * i, 0},
                                  field->transform(), "Default", 30);
        auto* ob = rock->AddComponent<NavObstacle>();
        ob->shape = NavObstacleShape::Box;
        ob->center = {0, 0.2f};
        ob->size = {1.1f, 0.5f};
    }

    // Order 40 puts the soldier in front of the rocks (30) but behind the castle (50).
    auto* walker = SpriteObject("Walker", "enemy_soldier_b_side_0", {0, 6.5f, 0}, field->transform(), "Default", 40);
    auto* agent = walker->AddComponent<NavAgent>();
    agent->maxSpeed = 1.2f;
    walker->AddComponent<Animator>()->SetController(WalkController());
    walker->AddComponent<Patrol>();

    // As a child of the castle, the emitter sits at world y -1.7 (-3.9 + 2.2) and follows the
    // castle's punch scaling.
    auto* sparks = GameObject::Create("Sparks", castle->transform());
    sparks->transform()->SetLocalPosition({0, 2.2f, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    // With its own emission off, the system releases nothing by itself; sparks come from the
    // Emit(40) call on each press.
    ps->emissionEnabled = false;
    ps->startLifetime = {0.6f, 1.2f};
    ps->startSpeed = {1.5f, 3.0f};
    ps->startSize = {0.12f, 0.25f};
    ps->gravity = {0, -4};
    ps->colorOverLifetimeStart = Color::FromRGBA32(0xFFE27AFF);
    // The end colour has zero alpha, so sparks fade out as they fall rather than vanish abruptly.
    ps->colorOverLifetimeEnd = Color::FromRGBA32(0xFF6A2A00);
    ps->sprite = Sprites::Get("ui_sparkle");
    ps->SetSortingOrder(200);
    ps->Play();

    auto* sign = GameObject::Create("Sign", field->transform());
    sign->transform()->SetPosition({0, 6.9f, 0});
    auto* tm = sign->AddComponent<TextMesh>();
    tm->SetText("Enemies come from here");
    tm->SetColor(Color::White());
    tm->SetSortingOrder(300);

    // Interface: a title and a button.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = Canvas::Create("UICanvas");
    auto* title = RectTransform::Create("Title", canvas->transform());
    title->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->SetPivot({0.5f, 1});
    title->SetAnchoredPosition({0, -60});
    title->SetSizeDelta({1000, 120});
    auto* titleText = title->gameObject()->AddComponent<Text>();
    titleText->SetText("VEXMOOR");
    titleText->SetFontSize(96);
    titleText->SetFontStyle(FontStyle::Bold);
    titleText->SetAlignment(TextAnchor::MiddleCenter);
    titleText->SetColor(Color::White());

    auto* buttonRt = RectTransform::Create("DemoButton", canvas->transform());
    buttonRt->SetAnchors({0.5f, 0}, {0.5f, 0});
    buttonRt->SetPivot({0.5f, 0});
    buttonRt->SetAnchoredPosition({0, 80});
    buttonRt->SetSizeDelta({520, 160});
    auto* buttonImage = buttonRt->gameObject()->AddComponent<Image>();
    buttonImage->SetSprite(Sprites::Get("ui_btn_green"));
    buttonImage->SetType(Image::Type::Sliced);
    auto* button = buttonRt->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(buttonImage);
    auto* labelRt = RectTransform::Create("Label", buttonRt->transform());
    // Anchors at opposite corners with a zero size delta make the label fill the button, whatever
    // size the button is given.
    labelRt->SetAnchors({0, 0}, {1, 1});
    labelRt->SetSizeDelta({0, 0});
    auto* label = labelRt->gameObject()->AddComponent<Text>();
    label->SetText("Taps: 0");
    label->SetFontSize(64);
    label->SetFontStyle(FontStyle::Bold);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    auto* counter = buttonRt->gameObject()->AddComponent<TapCounter>();
    counter->label = label;
    counter->burst = ps;
    counter->castle = castle->transform();
}

}  // namespace vexgame
