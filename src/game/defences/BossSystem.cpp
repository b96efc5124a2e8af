/*
 * Carries a boss kill from the scene where it happens to the prize panel of the next one.
 * OnBossKilled stores the kill and a pending flag, and SetBossDeathEffect turns the screen white.
 * AwakeEvents later finds the flag, fades the white out and opens the panel; collecting clears the
 * flag, shows unlocked items one by one, and closing the panel arms the next wave. LoadContent
 * must have run before AwakeEvents for its unlocks to be found. The count of killed bosses drives
 * the level length, the prize, the starting coins and the unlocks.
 */
#include "game/defences/BossSystem.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Json.h"

#include <nlohmann/json.hpp>
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/Sprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/run/Storage.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

constexpr float kWhiteOutScale = 45.0f;
constexpr float kOkayButtonScale = 0.35f;
constexpr float kObjectImageScale = 0.8f;

// Does nothing for a null parent or an index past the last child. A negative index is not checked,
// so callers must pass 0 or more.
void SetChildActive(vex::Transform* parent, int index, bool active) {
    if (parent && index < parent->childCount()) parent->GetChild(index)->gameObject()->SetActive(active);
}

// Returns null when the parent, the child or its text component is missing, so callers test one
// result.
vex::Text* ChildText(vex::Transform* parent, int index) {
    if (!parent || index >= parent->childCount()) return nullptr;
    return parent->GetChild(index)->gameObject()->GetComponent<vex::Text>();
}

// Speeds a camera shake up linearly from normal to three times over its 1.5 s.
void RampShake(vex::Tween shake, vex::Transform* camera) {
    // The ramp is targeted at the camera, so killing the camera's tweens before a new shake also
    // removes an old ramp.
    vex::Tweens::To([shake] { return shake.TimeScale(); }, [shake](float s) mutable { shake.SetTimeScale(s); }, 3.0f,
                    1.5f)
        .SetEase(vex::Ease::Linear)
        .SetTarget(camera)
        .SetLink(camera);
}

// A missing key and a value that is not a string both give an empty string, so an incomplete
// unlock entry is kept with blank parts.
std::string StringField(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// ---- Content ----

bool BossSystem::LoadContent(std::string_view assetName) {
    // Everything is parsed into local values and moved into the members at the very end, so a
    // failure at any step leaves the current content untouched. A missing asset returns false
    // without a warning here; bad content logs one.
    std::optional<std::string> text = vex::Resources::LoadText(assetName);
    if (!text) return false;
    std::string error;
    std::optional<nlohmann::ordered_json> json = vex::Json::Parse(*text, &error);
    auto fail = [&](const std::string& why) {
        vex::Log::Warning("Boss content: " + std::string(assetName) + " " + why + "; the scene's values stay.");
        return false;
    };
    if (!json || !json->is_object()) return fail("is not a JSON object" + (error.empty() ? "" : " (" + error + ")"));
    auto gold = json->find("goldValues");
    if (gold == json->end() || !gold->is_array() || gold->empty()) return fail("holds no \"goldValues\" list");
    InitialCurrencies currencies;
    for (const auto& value : *gold) {
        // One bad entry rejects the whole file, because dropping it would shift the amounts of
        // later levels. The list [100, 2.5] fails on 2.5.
        if (!value.is_number_integer()) return fail("has a \"goldValues\" entry that is not a whole number");
        currencies.goldValues.push_back(value.get<int>());
    }
    std::vector<UnlockedPacks> packs;
    // Unlocks are optional, unlike the coins. Without a list the load still succeeds and the
    // unlocks become empty; entries that are not objects are skipped.
    if (auto list = json->find("unlockedObjectsWithBoss"); list != json->end() && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            UnlockedPacks pack;
            if (auto count = entry.find("remaningBossCount"); count != entry.end() && count->is_number_integer())
                pack.remaningBossCount = count->get<int>();
            if (auto objects = entry.find("unlockedPacks"); objects != entry.end() && objects->is_array())
                for (const auto& object : *objects) {
                    if (!object.is_object()) continue;
                    pack.unlockedPacks.push_back({StringField(object, "description"),
                                                  StringField(object, "unlockedObjectSprite"),
                                                  StringField(object, "unlockDescriptionPart1"),
                                                  StringField(object, "unlockDescriptionPart2")});
                }
            // A pack with no objects is kept too; CollectBossPrize checks for that and closes the
            // panel directly.
            packs.push_back(std::move(pack));
        }
    }
    initialCurrencies = std::move(currencies);
    unlockedObjectsWithBoss = std::move(packs);
    return true;
}

// ---- Boss levels ----

void BossSystem::AwakeEvents() {
    // Beyond the bosses anyone could beat, a stored count is a tampered store.
    currentBossIndex = std::clamp(vex::Prefs::GetInt(Constants::killedBossCount), 0, kMaxKilledBossCount);
    if (GameController::instance) GameController::instance->bossIndex = currentBossIndex;
    // With no prize pending the flash, the panel and the mask are left as they are.
    if (vex::Prefs::GetInt(Constants::bossKilled) != 1) return;

    unlockedObjectsFlag = false;
    unlockIndex = 0;
    if (currentBossIndex > 0) {
        // The number must match exactly: after the second kill only an entry with 2 fits, and 3
        // kills do not bring it back. Of several equal entries the first is used.
        auto found = std::find_if(unlockedObjectsWithBoss.begin(), unlockedObjectsWithBoss.end(),
                                  [this](const UnlockedPacks& p) { return p.remaningBossCount == currentBossIndex; });
        if (found != unlockedObjectsWithBoss.end()) {
            unlockedObjectsFlag = true;
            // Copied, so the pack being shown does not depend on the content list afterwards.
            currentUnlockedObjectsWithBoss = *found;
        }
    }

    // The white the last scene ended on fades away, then the prize panel opens.
    if (vex::SpriteRenderer* flash = bossDeathEffectSprite.Get()) {
        vex::Transform* t = flash->transform();
        // The scale tween runs on the transform and the fade on the renderer, so each target needs
        // its own call.
        vex::Tweens::KillAll(t);
        vex::Tweens::KillAll(flash);
        flash->gameObject()->SetActive(true);
        t->SetLocalScale({kWhiteOutScale, kWhiteOutScale, kWhiteOutScale});
        flash->SetColor(vex::Color::White());
        // The panel opens from the completion callback, so it does not appear under the white.
        vex::RenderTweens::Fade(flash, 0.0f, 1.0f).SetUnscaled().OnComplete([this, flash] {
            flash->gameObject()->SetActive(false);
            OpenBossPanel(GetBossPrize());
        });
    } else {
        OpenBossPanel(GetBossPrize());
    }
    // The mask goes up at once, while the white is still fading, and blocks taps before the panel
    // is there.
    SetMaskState(true);
}

int BossSystem::LevelLength(int level) const {
    // A level without an entry of its own uses the common length bossLevelMode, so levels past the
    // end of the list still have a boss.
    if (level >= 0 && level < static_cast<int>(bossLevels.size())) return bossLevels[static_cast<size_t>(level)];
    return bossLevelMode;
}

int BossSystem::GetBossLevelIndex() const { return LevelLength(currentBossIndex); }

// Wave indexes start at 0, so in a level of 10 waves the boss comes at index 9.
bool BossSystem::IsBossMode(int waveIndex) const { return waveIndex + 1 == GetBossLevelIndex(); }

int BossSystem::GetRealWaveIndex() const {
    int real = GameController::instance ? GameController::instance->waveIndex : 0;
    // Adds the lengths of the levels already beaten. With lengths 5 and 8, two bosses killed and
    // wave index 3, the result is 3 + 5 + 8 = 16.
    for (int i = 0; i < currentBossIndex; ++i) real += LevelLength(i);
    return real;
}

void BossSystem::OnBossKilled() {
    // The kill, its pending prize and the next level's coins are stored as one.
    Storage::Transaction kill;
    vex::Prefs::SetInt(Constants::bossKilled, 1);
    // Raised before the coins are worked out, because GetInitialCoinValue reads this index and
    // must give the amount of the level to come.
    ++currentBossIndex;
    vex::Prefs::SetInt(Constants::killedBossCount, currentBossIndex);
    // A scene without starting coins leaves the balance alone rather than emptying it.
    if (!initialCurrencies.goldValues.empty()) vex::Prefs::SetInt(Constants::coinCount, GetInitialCoinValue());
    kill.Commit();
}

// The kill is already counted when this is read, so the first boss pays one kPrizePerBoss and the
// third pays three.
int BossSystem::GetBossPrize() const { return currentBossIndex * kPrizePerBoss; }

int BossSystem::GetInitialCoinValue() const {
    const auto& gold = initialCurrencies.goldValues;
    if (gold.empty()) return 0;
    const int last = static_cast<int>(gold.size()) - 1;
    // Levels past the end of the list keep the last amount: with 100, 200, 300 and index 5 the
    // result is 300.
    return gold[static_cast<size_t>(std::clamp(currentBossIndex, 0, last))];
}

// ---- The kill's effect ----

void BossSystem::SetBossDeathEffect(vex::Vector3 targetPosition) {
    // Input goes off before the shake starts, so taps cannot interfere with the effect.
    if (vex::EventSystem* input = eventSystem.Get()) input->SetEnabled(false);
    auto whiteOut = [this, targetPosition] {
        vex::SpriteRenderer* flash = bossDeathEffectSprite.Get();
        if (!flash) return;
        vex::Transform* t = flash->transform();
        t->SetLocalScale({0, 0, 0});
        // Only x and y follow the target; the sprite keeps its own z and with it its depth in the
        // scene.
        t->SetPosition({targetPosition.x, targetPosition.y, t->position().z});
        vex::Color c = vex::Color::White();
        c.a = 0;
        flash->SetColor(c);
        flash->gameObject()->SetActive(true);
        vex::RenderTweens::Fade(flash, 1.0f, 0.75f).SetEase(vex::Ease::Linear);
        // The white is opaque after 0.75 s and keeps growing until 1.5 s. It ends at the same
        // scale and colour AwakeEvents starts from, so the change of scene does not show.
        vex::TransformTweens::Scale(t, kWhiteOutScale, 1.5f);
    };
    vex::Transform* camera = mainCamera.Get();
    if (!camera) {
        whiteOut();
        return;
    }
    vex::Tweens::KillAll(camera);
    // The white starts when the shake completes. The link ties the shake to this object, since the
    // callback uses this.
    cameraShakeTween_ = vex::TransformTweens::ShakePosition(camera, 1.5f, {0.05f, 0.05f, 0}, 10, 90, false, false)
                            .OnComplete(whiteOut)
                            .SetLink(gameObject());
    RampShake(cameraShakeTween_, camera);
}

// ---- The prize panel ----

void BossSystem::SetMaskState(bool isActive) {
    vex::Image* mask = popUpMask.Get();
    if (!mask) return;
    // A fade-out still running has to go first, because its completion would switch off a mask
    // that has just been shown again.
    vex::Tweens::KillAll(mask);
    if (isActive) {
        mask->gameObject()->SetActive(true);
        mask->SetRaycastTarget(true);
        vex::UiTweens::Fade(mask, 0.3f, 0.3f).SetUnscaled();
    } else {
        // Taps pass through from the start of the fade, not only once the mask has gone.
        mask->SetRaycastTarget(false);
        vex::UiTweens::Fade(mask, 0.0f, 0.2f).SetUnscaled().OnComplete([mask] { mask->gameObject()->SetActive(false); });
    }
}

void BossSystem::OpenBossPanel(int bossPrize) {
    vex::RectTransform* panel = bossPrizePanel.Get();
    if (!panel) return;
    // These two flags decide which button works: the prize can be taken while the panel is open
    // and not yet collected, the unlocked items only after that.
    panelOpen_ = true;
    prizeCollected_ = false;
    unlockIndex = 0;
    vex::Transform* t = panel->transform();
    vex::Tweens::KillAll(t);
    panel->gameObject()->SetActive(true);
    if (vex::Button* collect = collectButton.Get()) collect->gameObject()->SetActive(true);
    if (vex::Button* okay = okayButton.Get()) okay->gameObject()->SetActive(false);
    if (bossPrize > 0)
        if (vex::Text* prize = bossPrizeText.Get()) prize->SetText(std::to_string(bossPrize));

    // Only the width is animated, from whatever x scale the panel has at this moment;
    // CloseBossPanel takes it back to 0.
    vex::TransformTweens::ScaleX(t, 1.0f, 1.0f).SetEase(vex::Ease::OutBack).SetUnscaled();

    vex::Text* title = bossPanelTitleText.Get();
    if (title) {
        vex::Tweens::KillAll(title);
        vex::Color c = title->color();
        c.a = 0;
        title->SetColor(c);
    }
    if (vex::RectTransform* flag = flagImage.Get()) {
        vex::Tweens::KillAll(flag);
        // The flag starts after 0.5 s and takes 1 s, so the title begins to appear at 1.5 s. The
        // branch without a flag uses a delay of 1.5 s to keep the same timing.
        vex::UiTweens::SizeDelta(flag, {kFlagWidth, flag->sizeDelta().y}, 1.0f)
            .SetEase(vex::Ease::OutBack)
            .SetDelay(0.5f)
            .SetUnscaled()
            .OnComplete([title] {
                if (title) vex::UiTweens::Fade(title, 1.0f, 0.5f).SetUnscaled();
            });
    } else if (title) {
        vex::UiTweens::Fade(title, 1.0f, 0.5f).SetDelay(1.5f).SetUnscaled();
    }

    for (const vex::Ref<vex::Transform>& ref : bugles) {
        vex::Transform* bugle = ref.Get();
        if (!bugle) continue;
        vex::Tweens::KillAll(bugle);
        bugle->SetLocalScale({0, 0, 0});
        vex::Tweens::NewSequence()
            .Append(vex::TransformTweens::Scale(bugle, 1.0f, 1.0f).SetEase(vex::Ease::OutBack))
            .Append(vex::TransformTweens::Scale(bugle, 1.1f, 0.1f).SetLoops(8, vex::LoopType::Yoyo))
            .SetUnscaled()
            .SetTarget(bugle)
            .SetLink(bugle);
    }
}

vex::Vector3 BossSystem::GetBossPrizePanelPosition() const {
    const vex::Text* prize = bossPrizeText.Get();
    // Without the text the gems start from the origin.
    return prize ? prize->transform()->position() : vex::Vector3{};
}

void BossSystem::CollectBossPrize() {
    // The button may be tapped again while the panel closes: the prize is paid once.
    if (!panelOpen_ || prizeCollected_) return;
    prizeCollected_ = true;
    // The prize stays pending until it is in the stored balance: both change in one commit,
    // and the flying gems only show what is already stored.
    const int prize = GetBossPrize();
    {
        Storage::Transaction collect;
        vex::Prefs::SetInt(Constants::bossKilled, 0);
        CurrencyController::CreditGemPrize(prize);
        collect.Commit();
    }
    const vex::Vector3 from = GetBossPrizePanelPosition();
    // With a panel controller the gems fly from the prize text; without one the same number goes
    // straight to ReleaseHeldGems.
    if (UIPanelController* panels = uiPanelController.Get())
        panels->ShowGemPrize(prize, {from.x, from.y});
    else if (CurrencyController::instance)
        CurrencyController::instance->ReleaseHeldGems(prize);
    // With something unlocked the panel stays open and the okay button takes over; otherwise it
    // closes at once.
    if (unlockedObjectsFlag && !currentUnlockedObjectsWithBoss.unlockedPacks.empty()) {
        OpenUnlockedItem();
        SetOkayButton();
    } else {
        CloseBossPanel();
    }
}

void BossSystem::OpenUnlockedItem() {
    const auto& pack = currentUnlockedObjectsWithBoss.unlockedPacks;
    // An index outside the pack leaves the panel as it is.
    if (unlockIndex < 0 || unlockIndex >= static_cast<int>(pack.size())) return;
    const UnlockedObjectPack& item = pack[static_cast<size_t>(unlockIndex)];
    if (vex::Image* image = bossScreenImage.Get()) {
        vex::Transform* t = image->transform();
        vex::Tweens::KillAll(t);
        image->gameObject()->SetActive(true);
        t->SetLocalScale({0, 0, 0});
        vex::TransformTweens::Scale(t, kObjectImageScale, 0.8f).SetEase(vex::Ease::OutBack).SetUnscaled();
        image->SetSprite(vex::Sprites::Get(item.unlockedObjectSprite));
        image->SetPreserveAspect(true);
    }
    vex::Transform* skull = bossScreenSkullImage.Get();
    SetChildActive(skull, 0, false);
    SetChildActive(skull, 1, true);
    if (vex::Text* top = bossScreenTopDescription.Get()) {
        // Works on a copy, so the stars in the stored text stay and the item can be shown again.
        // Each star becomes a line break: "New*tower" fills two lines.
        std::string description = item.description;
        std::replace(description.begin(), description.end(), '*', '\n');
        top->SetText(std::move(description));
    }
    vex::Transform* block = bossScreenUnlockDescriptions.Get();
    if (vex::Text* line = ChildText(block, 0)) {
        line->gameObject()->SetActive(true);
        // The two parts are joined without a space, so the content must bring its own.
        line->SetText(item.unlockDescriptionPart1 + item.unlockDescriptionPart2);
    }
    SetChildActive(block, 1, false);
}

void BossSystem::SetOkayButton() {
    // The two buttons replace each other, so the prize button is hidden even when there is no okay
    // button to show.
    if (vex::Button* collect = collectButton.Get()) collect->gameObject()->SetActive(false);
    vex::Button* okay = okayButton.Get();
    if (!okay) return;
    vex::Transform* t = okay->transform();
    vex::Tweens::KillAll(t);
    okay->gameObject()->SetActive(true);
    // Starting from zero makes the button pop in again for each item.
    t->SetLocalScale({0, 0, 0});
    vex::TransformTweens::Scale(t, kOkayButtonScale, 0.8f).SetEase(vex::Ease::OutBack).SetUnscaled();
}

void BossSystem::CollectUnlockedObject() {
    if (!panelOpen_ || !prizeCollected_) return;
    // Moves on before testing. With two items the first tap goes from 0 to 1 and shows the second,
    // and the next tap reaches 2 and closes the panel.
    ++unlockIndex;
    if (unlockIndex >= static_cast<int>(currentUnlockedObjectsWithBoss.unlockedPacks.size())) {
        CloseBossPanel();
    } else {
        OpenUnlockedItem();
        SetOkayButton();
    }
}

void BossSystem::CloseBossPanel() {
    // A second close (a late tap while it shrinks) must not arm a second wave.
    if (!panelOpen_) return;
    panelOpen_ = false;
    if (vex::RectTransform* panel = bossPrizePanel.Get()) {
        vex::Transform* t = panel->transform();
        vex::Tweens::KillAll(t);
        // The panel is switched off only after it has shrunk, since hiding it earlier would cut
        // the 0.2 s animation.
        vex::TransformTweens::ScaleX(t, 0.0f, 0.2f).SetEase(vex::Ease::Linear).SetUnscaled().OnComplete([panel] {
            panel->gameObject()->SetActive(false);
        });
    }
    SetMaskState(false);
    // The wave is armed 1 s after closing starts, about 0.8 s after the panel has gone. The
    // callback captures nothing and looks the controller up when it runs, so the wave index and
    // the boss check are the current ones.
    vex::Tweens::DelayedCall(
        1.0f,
        [] {
            GameController* game = GameController::instance;
            if (!game) return;
            const BossSystem* boss = game->bossSystem.Get();
            game->WaveControllerActivation(boss && boss->IsBossMode(game->waveIndex));
        },
        true)
        .SetLink(gameObject());
}

}  // namespace vexgame
