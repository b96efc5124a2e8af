/*
 * Fills the settings window and connects its buttons to a GameSettings component on an object of
 * its own. That component gets the panel and sprites first, then the switches and the two texts
 * that share the bottom line, and finally the click handlers. Those handlers reach it through a
 * Ref and skip the call if it gives null. The body and the open and close buttons may each be
 * missing, and the rest is still built and wired.
 */
#include "game/scenes/SettingsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/GameSettings.h"
#include "game/ui/KeyboardShortcuts.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddImage;
using scenekit::MakeRect;
using scenekit::MakeText;

constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};
constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Vector2 kSwitchSize{208, 104};
constexpr Vector2 kLinkButtonSize{620, 124};

// The rows' and buttons' captions: 48 units high, the dark edge (when shadowed) 4 units under.
vex::Text* AddLabel(Transform* parent, std::string content, Vector2 position, Vector2 size, Color color,
                    vex::TextAnchor alignment, bool shadowed) {
    return MakeText("Caption", parent, std::move(content), 48, position, size, color, shadowed, alignment,
                    vex::FontStyle::Bold, 4.0f);
}

// A row of the body: the icon, the caption and, at the right end, the switch named `name`.
vex::Button* BuildSwitchRow(Transform* body, const char* name, const char* caption, const char* icon, float y) {
    // The row takes the name with "Row" added, so "Music" itself names the switch inside
    // "MusicRow".
    RectTransform* row = MakeRect(std::string(name) + "Row", body, {0.5f, 0.5f}, {0, y}, {700, 130});
    Transform* r = row->transform();
    AddImage(MakeRect("Icon", r, {0, 0.5f}, {60, 0}, {96, 96}), icon)->SetPreserveAspect(true);
    AddLabel(r, caption, {-40, 0}, {300, 80}, kInk, vex::TextAnchor::MiddleLeft, false);
    // Anchored to the row's right edge and moved in by half its width, so the switch ends flush
    // with the row. In a row of 700 it covers x from 142 to 350, clear of the caption's box, which
    // ends at 110.
    RectTransform* toggle = MakeRect(name, r, {1, 0.5f}, {-kSwitchSize.x / 2, 0}, kSwitchSize);
    // The "on" picture is only a starting look; GameSettings holds both sprites and the button to
    // change it.
    AddImage(toggle, "ui_switch_on", Color::White(), true);
    return toggle->gameObject()->AddComponent<vex::Button>();
}

vex::Button* BuildLinkButton(Transform* body, const char* name, const char* caption, const char* sprite,
                             const char* icon, float y) {
    RectTransform* rt = MakeRect(name, body, {0.5f, 0.5f}, {0, y}, kLinkButtonSize);
    // The plate is the part that catches touches. The icon and caption over it let them through,
    // so a tap on either still reaches the button.
    AddImage(rt, sprite, Color::White(), true);
    AddImage(MakeRect("Icon", rt->transform(), {0, 0.5f}, {78, 4}, {84, 84}), icon)->SetPreserveAspect(true);
    AddLabel(rt->transform(), caption, {40, 4}, {480, 80}, kCream, vex::TextAnchor::MiddleCenter, true);
    return rt->gameObject()->AddComponent<vex::Button>();
}

}  // namespace

GameSettings* BuildSettingsContents(vex::GameObject* settingsPanel, Transform* body, vex::Button* openButton,
                                    vex::Button* closeButton) {
    // Always active, so the switches show the stored settings from the scene's start.
    GameSettings* settings = vex::GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    settings->settingsPanel = settingsPanel;
    settings->switchSpriteON = vex::Sprites::Get("ui_switch_on");
    settings->switchSpriteOFF = vex::Sprites::Get("ui_switch_off");
    settings->ReadDeploymentSettings();

    // Without a body there are no switches, links or texts, but the panel can still be opened and
    // closed through the handlers further down.
    if (body) {
        // The body may already hold an emblem in the space the rows need. It is hidden, not
        // removed.
        if (Transform* emblem = body->Find("Emblem")) emblem->gameObject()->SetActive(false);
        // The heights are fitted by hand: rows of 130 at 210 and 70 leave 10 units between them,
        // and links of 124 at -90 and -235 leave 21. The text at -345 starts 3 units under the
        // last link, so a new row means moving the others.
        settings->musicButton = BuildSwitchRow(body, "Music", "MUSIC", "ui_icon_music", 210);
        settings->soundButton = BuildSwitchRow(body, "Sound", "SOUND", "ui_icon_sound", 70);
        // The two links stay local because only their clicks matter, while the switches are stored
        // in the settings.
        vex::Button* privacy =
            BuildLinkButton(body, "PrivacyPolicyButton", "PRIVACY POLICY", "ui_btn_purple", "ui_icon_check", -90);
        vex::Button* contact =
            BuildLinkButton(body, "ContactUsButton", "CONTACT US", "ui_btn_green", "ui_icon_mail", -235);
        // The keyboard's habits, for players at a computer, under the links.
        vex::Text* keys = MakeText("KeysHelp", body, std::string(KeyboardShortcuts::kKeysHelp), 30, {0, -345},
                                   {800, 90}, kInk, false, vex::TextAnchor::MiddleCenter, vex::FontStyle::Regular);
        keys->SetRaycastTarget(false);
        // Kept as an object, not a text, so the whole line can be switched off.
        settings->keysHelp = keys->gameObject();
        // In its place for a few seconds when an address finds no program to open it.
        vex::Text* note = MakeText("LinkNote", body, "", 30, {0, -345}, {800, 90}, {0.62f, 0.12f, 0.08f, 1.0f}, false,
                                   vex::TextAnchor::MiddleCenter, vex::FontStyle::Bold);
        note->SetRaycastTarget(false);
        // The note has the same place and size as the keys' help, so the two would overlap if both
        // were active.
        note->gameObject()->SetActive(false);
        settings->linkNote = note;
        vex::Ref<GameSettings> owner = settings;
        settings->musicButton->onClick.Connect([owner] {
            if (GameSettings* s = owner.Get()) s->ChangeMusicSetting();
        });
        settings->soundButton->onClick.Connect([owner] {
            if (GameSettings* s = owner.Get()) s->ChangeSoundSetting();
        });
        privacy->onClick.Connect([owner] {
            if (GameSettings* s = owner.Get()) s->PrivacyPolicy();
        });
        contact->onClick.Connect([owner] {
            if (GameSettings* s = owner.Get()) s->ContactUs();
        });
    }
    // A second Ref, since the one above ends with the body's block and these handlers are needed
    // without a body too.
    vex::Ref<GameSettings> owner = settings;
    if (openButton)
        openButton->onClick.Connect([owner] {
            if (GameSettings* s = owner.Get()) s->SetSettingsPanelState(true);
        });
    if (closeButton)
        closeButton->onClick.Connect([owner] {
            if (GameSettings* s = owner.Get()) s->SetSettingsPanelState(false);
        });
    return settings;
}

}  // namespace vexgame
