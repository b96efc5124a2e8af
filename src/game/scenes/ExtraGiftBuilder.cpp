#include "game/scenes/ExtraGiftBuilder.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneKit.h"
#include "game/store/ExtraGiftController.h"

namespace vexgame {
namespace {

using vex::GameObject;
using vex::Transform;

// The bird and its package draw over everything on the field, the pickups too.
constexpr int kBirdSortingOrder = 210;
constexpr int kPackageSortingOrder = 205;
constexpr float kWingBeatsFrameRate = 12.0f;
// Where the bird and its package hang under the flight's height (world units): the flight
// heights lie at the top of the view, so the bird is drawn a little lower, clear of the
// wave number and the next-wave indicator, with its package over the field's top.
constexpr vex::Vector3 kBirdOffset{0.0f, -0.8f, 0.0f};
constexpr vex::Vector3 kPackageOffset{0.0f, -1.67f, 0.0f};
// The middle of the box, where its coins or gems come out.
constexpr vex::Vector3 kGiftOffset{0.0f, -1.77f, 0.0f};
// The tap area around the bird and its package (world units) and its middle on the body.
constexpr vex::Vector2 kTapAreaSize{1.5f, 1.8f};
constexpr vex::Vector2 kTapAreaOffset{0.0f, -1.25f};
// Seconds of the crossing (real time) and how far outside the screen's edges it starts and
// ends: the bird flies in from out of sight and out again.
constexpr float kCrossingSeconds = 7.0f;
constexpr float kCrossingInset = -1.0f;

std::shared_ptr<const vex::AnimatorController> WingBeats() {
    auto c = std::make_shared<vex::AnimatorController>("GiftBirdFly");
    c->AddState("Fly").AddFrames("gift_bird_fly", kWingBeatsFrameRate);
    c->defaultState = "Fly";
    return c;
}

}  // namespace

void BuildExtraGift(ExtraGiftController* gift) {
    if (!gift) return;
    GameObject* cameraObject = GameObject::Find("Main Camera");
    gift->mainCamera = cameraObject ? cameraObject->GetComponent<vex::Camera>() : nullptr;

    GameObject* character = GameObject::Create("ExtraGiftCharacter");
    GameObject* body = GameObject::Create("Body", character->transform());
    GameObject* bird = GameObject::Create("Bird", body->transform());
    bird->transform()->SetLocalPosition(kBirdOffset);
    gift->birdSprite = scenekit::AddSprite(bird, "gift_bird_fly_0", "Foreground", kBirdSortingOrder);
    bird->AddComponent<vex::Animator>()->SetController(WingBeats());
    GameObject* package = GameObject::Create("Package", body->transform());
    package->transform()->SetLocalPosition(kPackageOffset);
    gift->closedPackageSprite = vex::Sprites::Get("gift_package_closed");
    gift->openedPackageSprite = vex::Sprites::Get("gift_package_open");
    gift->packageSprite = scenekit::AddSprite(package, "gift_package_closed", "Foreground", kPackageSortingOrder);
    GameObject* origin = GameObject::Create("GiftOrigin", body->transform());
    origin->transform()->SetLocalPosition(kGiftOffset);
    gift->characterOrigin = character->transform();
    gift->giftOrigin = origin->transform();
    gift->duration = kCrossingSeconds;
    gift->marginX = kCrossingInset;
    gift->tapAreaSize = kTapAreaSize;
    gift->tapAreaOffset = kTapAreaOffset;

    // The tap area: an invisible image that takes touches, with the button that opens the gift.
    vex::Canvas* canvas = vex::Canvas::Create("ExtraGiftCanvas", 0);
    canvas->SetReferenceResolution({1080, 1920});
    vex::RectTransform* area = scenekit::MakeRect("ExtraGiftBird", canvas->transform(), {0, 0}, {0, 0}, {240, 288});
    vex::Image* image = scenekit::AddImage(area, nullptr, vex::Color::Clear(), true);
    vex::Button* button = area->gameObject()->AddComponent<vex::Button>();
    button->SetTransition(vex::Button::Transition::None);
    vex::Ref<ExtraGiftController> target = gift;
    button->onClick.Connect([target] {
        if (ExtraGiftController* g = target.Get()) g->CollectGift();
    });
    gift->buttonImage = image;

    character->SetActive(false);
    area->gameObject()->SetActive(false);
}

}  // namespace vexgame
