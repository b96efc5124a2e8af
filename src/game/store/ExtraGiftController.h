#pragma once
// ExtraGiftController: the bird that now and then, after a completed wave, flies across the
// top of the battlefield with a gift package. The game controller asks IsAnyOfferReady after
// every completed wave and sends the bird with SetState(true) when it is. A tap on the bird
// opens the package: coins (two times in three) or a few gems fall where the package hangs,
// like an enemy's drop, and the bird flies up and away; an ignored bird crosses the screen
// and is gone. A new bird needs a full period of waves, counted from the wave the last one
// came at, whether or not its gift was taken.
//
// The bird itself is a world object (`characterOrigin`, whose first child is the body that
// bobs); its tap area `buttonImage` is an interface image with a Button on a canvas under
// the HUD, kept over the bird on the screen every frame, so a tap on the bird is an ordinary
// interface tap that the HUD and every open panel cover. Every draw comes from vex::Random,
// so a seeded run replays the same birds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace vex {
class Camera;
class Image;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace vex

namespace vexgame {

class ExtraGiftController : public vex::Component {
public:
    // The chance that a bird comes after a completed wave once the period has passed, and
    // the chance that its gift is coins rather than gems.
    static constexpr float kOfferChance = 0.25f;
    static constexpr float kCoinChance = 0.66f;
    // The gems of a gem gift, from the first to the last, both included.
    static constexpr int kMinGems = 5, kMaxGems = 14;
    // The heights (world units) the bird flies in and ends its crossing at, drawn apart.
    static constexpr float kMinHeight = 3.0f, kMaxHeight = 5.0f;
    // Real seconds before the crossing starts; game seconds of the flight up and away.
    static constexpr float kStartDelay = 1.5f;
    static constexpr float kLeaveTime = 1.5f;
    // The body's bob: how far down and how long one way takes.
    static constexpr float kBobDepth = -0.2f;
    static constexpr float kBobTime = 1.0f;
    // The waves between two birds while no remote value has come.
    static constexpr int kDefaultPeriod = 5;

    // Set by the last SetState.
    bool isActive = false;
    // The tap area over the bird; it takes touches only while the bird may be tapped.
    vex::Ref<vex::Image> buttonImage;
    // The game camera: its visible half-width and half-height place the crossing.
    vex::Ref<vex::Camera> mainCamera;
    // The flying bird; its first child is the body that bobs.
    vex::Ref<vex::Transform> characterOrigin;
    // Where the gift's coins or gems drop.
    vex::Ref<vex::Transform> giftOrigin;
    // Mirrored to face the direction of flight.
    vex::Ref<vex::SpriteRenderer> birdSprite;
    // The carried package, closed until tapped.
    vex::Ref<vex::SpriteRenderer> packageSprite;
    vex::Sprite* closedPackageSprite = nullptr;
    vex::Sprite* openedPackageSprite = nullptr;
    // Seconds of the crossing, in real time.
    float duration = 7.0f;
    // How far the crossing's start and end lie inside the screen's edges (world units); a
    // negative inset starts and ends the crossing out of sight.
    float marginX = -1.0f;
    // The size of the tap area around the bird and its package (world units), and where its
    // middle lies from the body.
    vex::Vector2 tapAreaSize{1.5f, 1.8f};
    vex::Vector2 tapAreaOffset{0.0f, 0.0f};
    // The wave index at which the bird last came ("GiftWaveIndex").
    int giftWaveIndex = 0;

    // Whether a bird may come now: the wave index lies more than the period away from the
    // last bird's, either way, and the offer's chance draw falls under it.
    bool IsAnyOfferReady() const;
    // true sends a bird (stores the wave, draws the side and heights, starts the crossing);
    // false stops the body's bob.
    void SetState(bool isActive);
    // The tap on the bird: opens the package, drops its gift and sends the bird away.
    void CollectGift();
    // The bird leaves upward; its tap area no longer takes touches.
    void Cancel();
    // The end of an appearance: the bird is put away for the next one.
    void OnAnimationComplete();

    // The bird is out: crossing, or flying away.
    bool birdShown() const;
    // A tap on the bird would open its package now.
    bool tapOpen() const;
    // The waves between two birds: the remote value, or the default.
    static int LevelPeriod();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Puts the tap area over the bird as the screen shows it.
    void PlaceTapArea();
    void SetTapAreaShown(bool shown);
    vex::Transform* Body() const;

    vex::Tween bob_;
};

}  // namespace vexgame
