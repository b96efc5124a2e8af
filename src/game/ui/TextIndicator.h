#pragma once
// TextIndicator: the floating numbers where damage lands (white over enemies, red over
// barriers) and the "Level Up" text over an upgraded tower. Each report takes a world-space
// text from a pool, shows it at the position, and lets it rise by 1 unit while it fades
// out over 1 second; then the text goes back to the front of the pool. A new text object
// (a copy of damageBackupObject under damageTexts) is made only when every text is in
// flight, and it stays in the pool afterwards, so heavy fire creates nothing once the pool
// has grown. A text that would start over another still in flight (several blows on one
// enemy within a moment) starts a line higher instead, up to three lines, so stacked
// numbers stay readable. Enemies and barriers raise Damage, the tower controller raises
// LevelUp; the indicator listens while it is enabled.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class TextMesh;
}

namespace vexgame {

class TextIndicator : public vex::Component {
public:
    // A blow of `value` landed at `position`; isEnemy: on an enemy (white), else a barrier (red).
    static inline vex::Event<int, vex::Vector3, bool> Damage;
    // A level-up text ("Level Up") at `position`.
    static inline vex::Event<const std::string&, vex::Vector3> LevelUp;

    // Parent of the pooled text objects; its children at start-up fill the pool.
    vex::Ref<vex::Transform> damageTexts;
    // The idle texts, most recently returned first.
    std::vector<vex::Ref<vex::TextMesh>> allTexts;
    // The text object copied when the pool is empty (a TextMesh at its root).
    vex::Prefab damageBackupObject;
    // The colour last applied.
    vex::Color alphaColor = vex::Color::White();

    // A line of floating text (its height and a little) and how near two must be across to
    // overlap; a new text climbs at most kMaxLines lines above its place.
    static constexpr float kLineHeight = 0.42f;
    static constexpr float kOverlapWidth = 0.6f;
    static constexpr int kMaxLines = 3;

    static constexpr vex::Color kEnemyColor = vex::Color::White();
    static constexpr vex::Color kBarrierColor = {1.0f, 0.22f, 0.18f, 1.0f};

    // Shows a damage number (what a Damage report does).
    void ShowDamage(int value, vex::Vector3 position, bool isEnemy);
    // Shows a level-up text (what a LevelUp report does).
    void ShowLevelUp(const std::string& text, vex::Vector3 position);

    // The default floating text: a bold world-space TextMesh readable on a phone screen,
    // drawn above the battlefield.
    static vex::GameObject* DefaultText(vex::Transform* parent);
    // An indicator with its text folder "DamageTexts" holding `poolSize` texts, ready for
    // the game scene.
    static TextIndicator* Create(vex::Transform* parent, int poolSize = 10);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(std::string_view text, vex::Vector3 position, vex::Color color);
    void Return(vex::TextMesh* text);
    // Where a text for `position` starts: there, or as many lines higher as it takes to
    // clear the texts in flight.
    vex::Vector3 ClearPlaceFor(vex::Vector3 position) const;
    // The texts in flight.
    std::vector<vex::Ref<vex::TextMesh>> flying_;
    vex::Connection damageConnection_, levelUpConnection_;
    bool started_ = false;
};

}  // namespace vexgame
