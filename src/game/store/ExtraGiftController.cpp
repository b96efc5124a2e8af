/*
 * Runs one bird appearance at a time, from the offer check to the moment the bird is hidden.
 * IsAnyOfferReady measures the distance from the stored wave index, and SetState(true) stores the
 * current index and starts the crossing tween. The appearance ends in OnAnimationComplete, reached
 * when the crossing finishes or when the departure tween that Cancel puts in its place does. The
 * tap area's raycast flag is the shared state: SetState opens it, Cancel closes it and CollectGift
 * checks it through tapOpen.
 */
#include "game/store/ExtraGiftController.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/currency/CoinPool.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/GemPool.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/run/GameDataController.h"

namespace vexgame {
namespace {

// A float as its shortest decimal text ("3.375").
std::string Shortest(float value) {
    // std::to_chars writes no terminating zero, so the string is built from the range up to
    // result.ptr. The shortest form of a float fits well within 32 characters.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int CurrentWaveIndex() { return GameController::instance ? GameController::instance->waveIndex : 0; }

}  // namespace

int ExtraGiftController::LevelPeriod() {
    return GameDataController::instance ? GameDataController::instance->gameData.extraGiftLevelPeriod : kDefaultPeriod;
}

// The stored index carries the waiting period over from an earlier run of the game; 0 stands in
// when nothing was saved.
void ExtraGiftController::Awake() { giftWaveIndex = vex::Prefs::GetInt(Constants::giftWaveIndex, 0); }

bool ExtraGiftController::IsAnyOfferReady() const {
    // Widened, so a stored index far out of range cannot overflow the distance.
    const long long distance = std::llabs(static_cast<long long>(CurrentWaveIndex()) - giftWaveIndex);
    // The comparison is strict: with a period of 5 and the last bird at wave 10, wave 15 fails (5
    // > 5) and wave 16 passes. The random draw comes second, so waves within the period use up no
    // random number.
    return distance > LevelPeriod() && vex::Random::value() < kOfferChance;
}

vex::Transform* ExtraGiftController::Body() const {
    vex::Transform* bird = characterOrigin.Get();
    return bird && bird->childCount() > 0 ? bird->GetChild(0) : nullptr;
}

// Passing false leaves a crossing in progress, the tap area and the stored wave as they are.
void ExtraGiftController::SetState(bool active) {
    isActive = active;
    if (!active) {
        bob_.Kill();
        return;
    }
    vex::Transform* bird = characterOrigin.Get();
    if (vex::SpriteRenderer* package = packageSprite.Get()) package->SetSprite(closedPackageSprite);
    if (vex::Image* area = buttonImage.Get()) area->SetRaycastTarget(true);
    if (bird) bird->gameObject()->SetActive(true);
    SetTapAreaShown(true);
    // The bob runs on the body, not on the bird, so the KillAll(bird) further down is not aimed at
    // it. It loops without end and has to be stopped through its own handle before that handle is
    // reassigned.
    bob_.Kill();
    if (vex::Transform* body = Body()) {
        // Bobbing starts from the rest position, so the body swings between 0 and kBobDepth.
        // Without the reset, a body stopped in mid-swing would start the new bob from there.
        body->SetLocalPosition({0, 0, 0});
        bob_ = vex::TransformTweens::LocalMoveY(body, kBobDepth, kBobTime)
                   .SetEase(vex::Ease::InOutSine)
                   .SetLoops(-1, vex::LoopType::Yoyo);
    }

    // This comes before the return for a missing bird, so the waiting period restarts even when
    // there is nothing to fly.
    giftWaveIndex = CurrentWaveIndex();
    vex::Prefs::SetInt(Constants::giftWaveIndex, giftWaveIndex);

    const vex::Camera* camera = mainCamera.Get();
    // An orthographic size is half the visible height, so multiplying by the aspect gives half the
    // width: size 5 at aspect 0.5 gives 2.5. With marginX at -1 the crossing then runs between x =
    // 3.5 and x = -3.5.
    const float w = camera ? camera->orthographicSize() * camera->aspect() : 0.0f;
    vex::Log::Info("Left Point: " + Shortest(w));

    if (!bird) return;
    // A crossing or departure left from the previous bird would otherwise move the same transform
    // as the new crossing.
    vex::Tweens::KillAll(bird);
    // Side, start height and end height are drawn in this order; reordering the draws would change
    // the flights of a seeded run.
    const bool rightToLeft = vex::Random::value() < 0.5f;
    const float h1 = vex::Random::Range(kMinHeight, kMaxHeight);
    const float h2 = vex::Random::Range(kMinHeight, kMaxHeight);
    if (vex::SpriteRenderer* sprite = birdSprite.Get()) sprite->SetFlipX(rightToLeft);
    const vex::Vector3 start = rightToLeft ? vex::Vector3{w - marginX, h1, 0} : vex::Vector3{marginX - w, h1, 0};
    const vex::Vector3 end = rightToLeft ? vex::Vector3{marginX - w, h2, 0} : vex::Vector3{w - marginX, h2, 0};
    bird->SetPosition(start);
    // The tween can outlast this component, so the callback holds a Ref and checks it instead of
    // capturing this.
    vex::Ref<ExtraGiftController> self = this;
    vex::TransformTweens::Move(bird, end, duration)
        .SetEase(vex::Ease::Linear)
        .SetDelay(kStartDelay)
        .SetUnscaled()
        .OnComplete([self] {
            if (ExtraGiftController* gift = self.Get()) gift->OnAnimationComplete();
        });
    // Called after SetPosition, so the tap area sits at the new starting point without waiting for
    // the next LateUpdate.
    PlaceTapArea();
}

// Cancel comes last and closes the tap area, so a second tap on the departing bird stops at the
// tapOpen check and the gift is paid once.
void ExtraGiftController::CollectGift() {
    // Only a bird whose tap area is open can be tapped: once tapped it flies away closed.
    if (!tapOpen()) return;
    if (vex::SpriteRenderer* package = packageSprite.Get()) package->SetSprite(openedPackageSprite);
    const vex::Vector3 at = giftOrigin ? giftOrigin->position() : vex::Vector3{};
    if (vex::Random::value() < kCoinChance) {
        const int coins =
            CurrencyController::instance ? CurrencyController::instance->GetLevelCoinValueForExchangePack(0) : 0;
        CoinPool::CoinDropAction.Invoke(coins, at, true);
    } else {
        // The integer Range leaves out its upper bound, hence the + 1: Range(5, 15) gives 5 to 14.
        GemPool::GemDropAction.Invoke(vex::Random::Range(kMinGems, kMaxGems + 1), at, true);
    }
    Cancel();
}

// The tap area is closed before the check for a bird, and the crossing is killed before the
// departure starts, so two moves never compete for the transform.
void ExtraGiftController::Cancel() {
    if (vex::Image* area = buttonImage.Get()) area->SetRaycastTarget(false);
    vex::Transform* bird = characterOrigin.Get();
    if (!bird) return;
    vex::Tweens::KillAll(bird);
    const bool mirrored = birdSprite && birdSprite->flipX();
    const vex::Vector3 from = bird->position();
    const float top = mainCamera ? mainCamera->orthographicSize() : 0.0f;
    // The bird keeps its heading while it climbs, one unit sideways and up to two units above the
    // camera's half-height. A mirrored bird at (1, 4) with a half-height of 5 leaves for (0, 7).
    const vex::Vector3 away{from.x + (mirrored ? -1.0f : 1.0f), top + 2.0f, from.z};
    vex::Ref<ExtraGiftController> self = this;
    vex::TransformTweens::Move(bird, away, kLeaveTime).SetEase(vex::Ease::Linear).OnComplete([self] {
        if (ExtraGiftController* gift = self.Get()) gift->OnAnimationComplete();
    });
}

// Turning the raycast flag back on undoes what Cancel did. It does not reopen the gift, because
// tapOpen also requires the bird to be active.
void ExtraGiftController::OnAnimationComplete() {
    bob_.Kill();
    if (vex::Transform* bird = characterOrigin.Get()) bird->gameObject()->SetActive(false);
    SetTapAreaShown(false);
    if (vex::Image* area = buttonImage.Get()) area->SetRaycastTarget(true);
}

bool ExtraGiftController::birdShown() const {
    const vex::Transform* bird = characterOrigin.Get();
    return bird && bird->gameObject()->activeInHierarchy();
}

bool ExtraGiftController::tapOpen() const {
    const vex::Image* area = buttonImage.Get();
    return birdShown() && area && area->raycastTarget() && area->gameObject()->activeInHierarchy();
}

void ExtraGiftController::SetTapAreaShown(bool shown) {
    if (vex::Image* area = buttonImage.Get()) area->gameObject()->SetActive(shown);
}

void ExtraGiftController::LateUpdate() {
    if (birdShown()) PlaceTapArea();
}

// Goes from world to screen to canvas, because the bird and the tap area live in different spaces.
// If a needed object is missing, the area stays where it was.
void ExtraGiftController::PlaceTapArea() {
    vex::Image* area = buttonImage.Get();
    const vex::Camera* camera = mainCamera.Get();
    vex::Transform* body = Body();
    vex::RectTransform* rect = area ? area->rectTransform() : nullptr;
    vex::Canvas* canvas = area ? area->gameObject()->GetComponentInParent<vex::Canvas>() : nullptr;
    if (!rect || !camera || !body || !canvas) return;
    canvas = canvas->rootCanvas();
    // The position conversion and the scale factor below are both taken from the root canvas, so
    // the screen size is applied to it first.
    canvas->ApplyScreenSize();
    const vex::Vector3 middle = body->position() + vex::Vector3{tapAreaOffset.x, tapAreaOffset.y, 0};
    const vex::Vector3 screen = camera->WorldToScreenPoint(middle);
    rect->transform()->SetPosition(canvas->ScreenToWorld({screen.x, screen.y}));
    const float scale = canvas->scaleFactor();
    // World units times pixels per unit gives screen pixels, and dividing by the canvas scale
    // gives canvas units: 1.5 units at 100 pixels each on a canvas scaled by 2 become 75. The
    // check avoids dividing by zero.
    if (scale > 0) rect->SetSizeDelta(tapAreaSize * (camera->pixelsPerUnit() / scale));
}

}  // namespace vexgame
