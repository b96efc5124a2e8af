/*
 * Shows affordability through the sprite map's caption colours and answers a refused tap with a
 * haptic tick, a sideways shake and a flash of the matching counters. It keeps no state: whether a
 * tween is running on an object decides if a new one may start.
 */
#include "game/ui/PriceTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/currency/CurrencyController.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {

namespace {

// The flash's colour at its peak.
constexpr vex::Color kFlashColor{1.0f, 0.3f, 0.22f, 1.0f};

}  // namespace

void PriceTag::Show(vex::Text* price, bool affordable) {
    if (price && SpriteMap::instance) SpriteMap::instance->UpgradeTextOperation(price, affordable);
}

void PriceTag::Refuse(vex::Transform* button, bool gems) {
    vex::Haptics::Get().LightImpact();
    // A punch begun in mid-shake could take the shifted position as its resting place.
    if (button && !vex::Tweens::IsTweening(button))
        vex::TransformTweens::PunchPosition(button, vex::Vector3{14.0f, 0, 0}, kShakeTime, 14.0f, 1.0f).SetUnscaled();
    CurrencyController* wallet = CurrencyController::instance;
    if (!wallet) return;
    for (const vex::Ref<vex::Text>& ref : gems ? wallet->gemCountTexts : wallet->coinCountTexts) {
        vex::Text* count = ref.Get();
        // For the same reason a counter in mid-flash is skipped: its tint could become the colour
        // it settles on.
        if (!count || vex::Tweens::IsTweening(count)) continue;
        // Out to the flash colour and back, twice, ending on the counter's own colour.
        vex::UiTweens::Color(count, kFlashColor, kFlashTime / 4).SetLoops(4, vex::LoopType::Yoyo).SetUnscaled();
        // The check also keeps counters that share one parent from punching it twice.
        if (vex::Transform* plate = count->transform()->parent(); plate && !vex::Tweens::IsTweening(plate))
            vex::TransformTweens::PunchScale(plate, vex::Vector3{0.12f, 0.12f, 0}, kFlashTime, 6.0f, 1.0f).SetUnscaled();
    }
}

}  // namespace vexgame
