/*
 * Recycles a pool of world-space texts for damage numbers and level-up messages. Both events end
 * in Show, which takes a text from the front of allTexts, finds it a free place, records it in
 * flying_ and starts its fade and rise. The end of the fade calls Return, which moves the text
 * back from flying_ to allTexts.
 */
#include "game/ui/TextIndicator.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"

namespace vexgame {

namespace {
constexpr float kShowTime = 1.0f;
constexpr float kRise = 1.0f;
constexpr vex::Color kShadowColor{0.1f, 0.05f, 0.1f, 0.75f};
constexpr float kShadowOffset = 0.035f;
}  // namespace

// Show may run this before the engine does; the flag keeps the second run from pooling each text
// twice.
void TextIndicator::Start() {
    if (started_) return;
    started_ = true;
    if (vex::Transform* folder = damageTexts.Get())
        for (int i = 0; i < folder->childCount(); ++i)
            if (auto* text = folder->GetChild(i)->gameObject()->GetComponent<vex::TextMesh>()) allTexts.emplace_back(text);
}

// The events are static and can outlive this object, so the connections are kept for OnDisable to
// end; the lambdas use `this`.
void TextIndicator::OnEnable() {
    damageConnection_ = Damage.Connect([this](int value, vex::Vector3 position, bool isEnemy) {
        ShowDamage(value, position, isEnemy);
    });
    levelUpConnection_ = LevelUp.Connect([this](const std::string& text, vex::Vector3 position) {
        ShowLevelUp(text, position);
    });
}

void TextIndicator::OnDisable() {
    damageConnection_.Disconnect();
    levelUpConnection_.Disconnect();
}

void TextIndicator::ShowDamage(int value, vex::Vector3 position, bool isEnemy) {
    // Room enough for a 32-bit int, whose longest form, -2147483648, takes 11 characters. to_chars
    // writes no terminator, so the length comes from the end pointer.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Show(std::string_view(digits, static_cast<size_t>(end - digits)), position, isEnemy ? kEnemyColor : kBarrierColor);
}

void TextIndicator::ShowLevelUp(const std::string& text, vex::Vector3 position) { Show(text, position, vex::Color::White()); }

void TextIndicator::Show(std::string_view content, vex::Vector3 position, vex::Color color) {
    // A report that arrives before start-up still finds the texts already in the folder.
    if (!started_) Start();
    // Grows the pool by one text when none is idle; it joins the pool for good once Return has put
    // it back.
    if (allTexts.empty()) {
        vex::Transform* folder = damageTexts.Get();
        vex::GameObject* copy = damageBackupObject ? vex::Instantiate(damageBackupObject, folder) : nullptr;
        if (auto* text = copy ? copy->GetComponent<vex::TextMesh>() : nullptr) allTexts.emplace_back(text);
    }
    if (allTexts.empty()) return;

    vex::TextMesh* text = allTexts.front().Get();
    allTexts.erase(allTexts.begin());
    // The entry has already left the pool, so a dead reference costs one report and is not met
    // again.
    if (!text) {
        vex::Log::Info("<color=red>TargetText null  AllTexts: " + std::to_string(allTexts.size()) + " </color>");
        return;
    }
    vex::Transform* where = text->transform();
    // The end of the fade frees the text, while the rise is a separate tween on its transform, so
    // both targets are cleared before reuse.
    vex::Tweens::KillAll(text);
    vex::Tweens::KillAll(where);

    text->SetText(std::string(content));
    where->SetPosition(ClearPlaceFor(position));
    // Recorded only after its place is chosen, so a text never has to dodge its own old position.
    flying_.emplace_back(text);
    alphaColor = color;
    text->SetColor(color);
    // A text may carry a dark copy of itself as its first child, fading with it.
    if (where->childCount() > 0)
        if (auto* shadow = where->GetChild(0)->gameObject()->GetComponent<vex::TextMesh>()) {
            vex::Tweens::KillAll(shadow);
            shadow->SetText(std::string(content));
            shadow->SetColor(kShadowColor);
            vex::RenderTweens::Fade(shadow, 0.0f, kShowTime).SetEase(vex::Ease::Linear);
        }

    // The completion of this fade is what brings the text back to the pool.
    vex::RenderTweens::Fade(text, 0.0f, kShowTime)
        .SetEase(vex::Ease::Linear)
        .OnComplete([this, text] { Return(text); });
    // Relative, so the rise counts from the place just chosen: a text set at y 2.52 ends at 3.52.
    vex::TransformTweens::MoveY(where, kRise, kShowTime).SetEase(vex::Ease::Linear).SetRelative();
}

// Also drops entries whose text no longer exists, so flying_ does not collect dead references.
void TextIndicator::Return(vex::TextMesh* text) {
    std::erase_if(flying_, [text](const vex::Ref<vex::TextMesh>& f) { return !f || f.Get() == text; });
    allTexts.insert(allTexts.begin(), vex::Ref<vex::TextMesh>(text));
}

// Compares with where the flying texts are now, not where they began. For a text at y 2.0 with
// another at 2.1 and the same x, the gap of 0.1 is under 0.42, so it moves to 2.52. Each move
// restarts the scan, since the new line may be taken as well. After the third move the place is
// accepted without another check.
vex::Vector3 TextIndicator::ClearPlaceFor(vex::Vector3 position) const {
    vex::Vector3 at = position;
    for (int line = 0; line < kMaxLines; ++line) {
        bool clear = true;
        for (const vex::Ref<vex::TextMesh>& f : flying_) {
            const vex::TextMesh* other = f.Get();
            if (!other) continue;
            const vex::Vector3 p = other->transform()->position();
            if (std::fabs(p.x - at.x) < kOverlapWidth && std::fabs(p.y - at.y) < kLineHeight) {
                clear = false;
                at.y = p.y + kLineHeight;  // the line just above the one in the way
                break;
            }
        }
        if (clear) break;
    }
    return at;
}

vex::GameObject* TextIndicator::DefaultText(vex::Transform* parent) {
    vex::GameObject* go = vex::GameObject::Create("DamageText", parent);
    auto* text = go->AddComponent<vex::TextMesh>();
    text->SetFontSize(40);
    text->SetCharacterSize(0.1f);  // 0.4 world units: about a thirtieth of the screen's height
    text->SetFontStyle(vex::FontStyle::Bold);
    text->SetAnchor(vex::TextAnchor::MiddleCenter);
    text->SetSortingLayerName("Foreground");
    text->SetSortingOrder(200);
    // Idle texts stay active and are hidden by alpha 0 alone; the fade leaves them in the same
    // state.
    text->SetColor({1, 1, 1, 0});

    // The dark copy under it keeps the number readable over any ground or enemy.
    vex::GameObject* shadowObject = vex::GameObject::Create("Shadow", go->transform());
    // Show looks for the dark copy at child 0, so it must remain the first child.
    shadowObject->transform()->SetLocalPosition({kShadowOffset, -kShadowOffset, 0});
    auto* shadow = shadowObject->AddComponent<vex::TextMesh>();
    shadow->SetFontSize(text->fontSize());
    shadow->SetCharacterSize(text->characterSize());
    shadow->SetFontStyle(text->fontStyle());
    shadow->SetAnchor(text->anchor());
    shadow->SetSortingLayerName("Foreground");
    // One below the number's 200, so the copy is drawn behind it.
    shadow->SetSortingOrder(199);
    shadow->SetColor({0, 0, 0, 0});
    return go;
}

TextIndicator* TextIndicator::Create(vex::Transform* parent, int poolSize) {
    vex::ConstructionScope scope;
    vex::GameObject* go = vex::GameObject::Create("TextIndicator", parent);
    vex::GameObject* folder = vex::GameObject::Create("DamageTexts", go->transform());
    // These texts enter the pool later, when Start reads the folder.
    for (int i = 0; i < poolSize; ++i) DefaultText(folder->transform());
    auto* indicator = go->AddComponent<TextIndicator>();
    indicator->damageTexts = folder->transform();
    indicator->damageBackupObject = [](vex::Transform* p) { return DefaultText(p); };
    return indicator;
}

}  // namespace vexgame
