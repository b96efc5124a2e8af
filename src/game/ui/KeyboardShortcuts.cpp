#include "game/ui/KeyboardShortcuts.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAutomation.h"

namespace vexgame {
namespace {

// The catcher that puts the tower menus away when the player taps beside them.
constexpr std::string_view kTapBeside = "towerEditCancelPanel";

// Buttons that put away what they sit on: the panels' "...CloseButton", the rating
// prompt's "RateClose", the tower menus' catcher.
bool IsCloseButton(std::string_view name) {
    auto endsWith = [name](std::string_view suffix) {
        return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    return name == kTapBeside || endsWith("CloseButton") || endsWith("Close");
}

// Whether a finger could press it now: a close button at its centre, the catcher anywhere
// beside the menu.
bool CanPressToClose(const vex::GameObject* go) {
    return go->name() == kTapBeside ? vex::UiAutomation::InspectAnywhere(go).ready() : vex::UiAutomation::CanPress(go);
}

// Where the object's canvas layer comes in drawing order (higher is drawn over lower).
int LayerRank(const vex::GameObject* go, const std::vector<vex::Canvas*>& layers) {
    for (const vex::Transform* t = go->transform(); t; t = t->parent())
        if (const auto* c = t->gameObject()->GetComponent<vex::Canvas>(); c && c->isLayer())
            for (size_t i = 0; i < layers.size(); ++i)
                if (layers[i] == c) return static_cast<int>(i);
    return -1;
}

void CollectCloseButtons(vex::Transform* t, std::vector<vex::GameObject*>& out) {
    vex::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (IsCloseButton(go->name()) && go->GetComponent<vex::Button>()) out.push_back(go);
    for (int i = 0; i < t->childCount(); ++i) CollectCloseButtons(t->GetChild(i), out);
}

// Presses the named button when a finger could; false when it cannot be pressed.
bool Press(const char* name) {
    vex::GameObject* go = vex::GameObject::Find(name);
    return go && vex::UiAutomation::Press(go);
}

}  // namespace

vex::GameObject* KeyboardShortcuts::EscapeTarget() {
    std::vector<vex::GameObject*> buttons;
    for (vex::Scene* scene : {vex::SceneManager::GetActiveScene(), vex::SceneManager::PersistentIfAny()})
        if (scene)
            for (vex::GameObject* root : scene->roots()) CollectCloseButtons(root->transform(), buttons);
    std::vector<vex::Canvas*> layers;
    vex::Canvas::GetLayers(layers);
    vex::GameObject* best = nullptr;
    int bestRank = -2;
    for (vex::GameObject* go : buttons) {
        if (!CanPressToClose(go)) continue;
        const int rank = LayerRank(go, layers);
        if (rank >= bestRank) {  // a later one of a layer is drawn over the earlier ones
            best = go;
            bestRank = rank;
        }
    }
    if (best) return best;
    vex::GameObject* settings = vex::GameObject::Find("SettingsButton");
    return settings && vex::UiAutomation::CanPress(settings) ? settings : nullptr;
}

void KeyboardShortcuts::Update() {
    using vex::Input;
    using vex::Key;
    if (Input::GetKeyDown(Key::Escape))
        if (vex::GameObject* target = EscapeTarget()) {
            if (target->name() == kTapBeside) vex::UiAutomation::PressAnywhere(target);
            else vex::UiAutomation::Press(target);
        }
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::P)) {
        const vex::GameObject* panel = vex::GameObject::Find("settingsPanel");
        Press(panel && panel->activeInHierarchy() ? "SettingsCloseButton" : "SettingsButton");
    }
    static constexpr Key kTabs[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    for (int i = 0; i < 4; ++i)
        if (Input::GetKeyDown(kTabs[i])) Press(("TabButton" + std::to_string(i)).c_str());
    if (Input::GetKeyDown(Key::F)) Press("SpeedX2Button");
}

}  // namespace vexgame
