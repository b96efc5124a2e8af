// The settings panel as the game builds it: the switches (two toggles return to on, a damaged
// stored value counts as off), the pause that gives back double speed, and the privacy page
// and support mail handed to the address opener (spaces as "%20", never "+").
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/render/Sprites.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/audio/SoundAndMusicPrefab.h"
#include "game/run/Constants.h"
#include "game/scenes/PanelsBuilder.h"
#include "game/ui/GameSettings.h"
#include "game/ui/UIPanelController.h"
#include "support/EngineFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;
using vex::Time;

// Each test gets its own preference store in a temporary directory, with recorders in place of the
// real haptics and address opener. A test stores the preferences it needs first, then calls
// Build(), then taps through Press(), and reads the outcome from the sprites, the preferences, the
// log or the recorders.
class GameSettingsTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Kept so that TearDown can put the previous data directory back; it has to be read before
        // Set() replaces it.
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(Prefs::Open(dir_.path()));
        auto haptics = std::make_unique<vex::RecordingHaptics>();
        // The raw pointer must be taken before the move, which leaves the unique_ptr null. The
        // engine owns the recorder from then on, and haptics_ only looks at it.
        haptics_ = haptics.get();
        vex::Haptics::Set(std::move(haptics));
        auto opener = std::make_unique<vex::RecordingAddressOpener>();
        opener_ = opener.get();
        vex::AddressOpener::Set(std::move(opener));
    }
    void TearDown() override {
        // The base teardown goes first, so whatever it sets off still finds the recorders, the
        // audio and the open preferences in place.
        EngineTest::TearDown();
        // From here on haptics_ and opener_ must not be used, because the recorders they point to
        // have been replaced.
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        vex::AddressOpener::Set(nullptr);
        // Audio is started only by Build(true), so the flag keeps Shutdown() from running in tests
        // that had no Init().
        if (audio_) vex::Audio::Shutdown();
        Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    // The interface root with its panels (the settings panel among them), first frame run.
    void Build(bool withAudio = false) {
        // The audio comes before the panels and after the test has stored its switches, so it
        // starts from those values.
        if (withAudio) {
            audio_ = true;
            vex::Audio::Init(true);
            Prefs::SetInt(SoundAndMusic::kFirstKey, 1);  // keep the switches the test stored
            SoundAndMusicPrefab();
        }
        {
            // The inner braces end this scope before Step() runs the first frame, when the canvas
            // and its panels have all been built.
            vex::ConstructionScope scope;
            vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
            BuildPanels(canvas->gameObject()->AddComponent<UIPanelController>());
        }
        Step();
        // Looked up anew on each Build(), since a test that resets the engine and builds again
        // needs the new object.
        settings = vex::GameObject::Find("GameSettings")->GetComponent<GameSettings>();
    }
    // Presses as a finger would; the next tap comes a frame later, when what it opened has started.
    static bool Press(const char* name) {
        vex::GameObject* go = vex::GameObject::Find(name);
        // A missing object gives false instead of a crash. The result is kept before the step, so
        // it tells whether the tap was taken, not what the following frame did.
        const bool pressed = go && vex::UiAutomation::Press(go);
        Step();
        return pressed;
    }
    static bool ShowsOn(const char* name) {
        vex::Image* image = vex::GameObject::Find(name)->GetComponent<vex::Image>();
        // Compares sprite identity, so it relies on Get() returning the same sprite for the same
        // name.
        return image->sprite() == vex::Sprites::Get("ui_switch_on");
    }
    // Not written as the opposite of ShowsOn: a switch showing some third sprite fails both
    // checks.
    static bool ShowsOff(const char* name) {
        vex::Image* image = vex::GameObject::Find(name)->GetComponent<vex::Image>();
        return image->sprite() == vex::Sprites::Get("ui_switch_off");
    }
    // Relies on Find() returning null for a closed panel.
    static bool PanelOpen() { return vex::GameObject::Find("settingsPanel") != nullptr; }

    GameSettings* settings = nullptr;
    vex::RecordingHaptics* haptics_ = nullptr;
    vex::RecordingAddressOpener* opener_ = nullptr;
    vex::test::TempDir dir_;
    std::string savedDir_;
    bool audio_ = false;
};

TEST_F(GameSettingsTest, ThePanelHoldsBothSwitchesAndBothLinks) {
    Prefs::SetInt(Constants::music, 1);
    Prefs::SetInt(Constants::sound, 1);
    Build();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Press("SettingsButton"));
    for (const char* name : {"Music", "Sound", "PrivacyPolicyButton", "ContactUsButton", "SettingsCloseButton"})
        EXPECT_TRUE(vex::UiAutomation::CanPress(vex::GameObject::Find(name))) << name;
}

TEST_F(GameSettingsTest, EachSwitchTurnsOffAndBackOnWithTwoTaps) {
    // The same string serves as the object's name for Press() and as the key for Prefs, so the two
    // have to stay equal.
    for (const char* key : {"Music", "Sound"}) {
        SCOPED_TRACE(key);
        // The second pass builds the interface again, so the first pass's objects must go first;
        // both switches are then stored as on again.
        vextest::ResetEngine();
        Prefs::SetInt(Constants::music, 1);
        Prefs::SetInt(Constants::sound, 1);
        Build();
        ASSERT_TRUE(Press("SettingsButton"));
        EXPECT_TRUE(ShowsOn(key));
        ASSERT_TRUE(Press(key));
        EXPECT_EQ(Prefs::GetInt(key), 0);
        EXPECT_TRUE(ShowsOff(key));
        ASSERT_TRUE(Press(key));
        EXPECT_EQ(Prefs::GetInt(key), 1);
        EXPECT_TRUE(ShowsOn(key));
    }
    EXPECT_TRUE(vex::Log::Contains("Sound : 0"));
    EXPECT_TRUE(vex::Log::Contains("Sound : 1"));
}

// A tap writes 1 to any switch that counts as off and does not compute an opposite: from 7, "1 -
// value" would store -6, and the switch would still be off.
TEST_F(GameSettingsTest, AStoredValueOtherThanZeroOrOneCountsAsOffAndTheNextTapSetsOne) {
    Prefs::SetInt(Constants::music, 7);
    Prefs::SetInt(Constants::sound, -1);
    Build();
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_TRUE(ShowsOff("Music"));
    EXPECT_TRUE(ShowsOff("Sound"));
    ASSERT_TRUE(Press("Music"));
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(Prefs::GetInt(Constants::music), 1);
    EXPECT_EQ(Prefs::GetInt(Constants::sound), 1);
    EXPECT_TRUE(ShowsOn("Music"));
    EXPECT_TRUE(ShowsOn("Sound"));
}

TEST_F(GameSettingsTest, TheSwitchesAreAppliedByTheAudio) {
    Prefs::SetInt(Constants::music, 1);
    Prefs::SetInt(Constants::sound, 1);
    Build(true);
    ASSERT_NE(SoundAndMusic::instance, nullptr);
    MusicManager* music = SoundAndMusic::instance->musicManager.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isActive);
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("Music"));
    EXPECT_FALSE(music->isActive);
    ASSERT_TRUE(Press("Music"));
    EXPECT_TRUE(music->isActive);
}

// The speed goes 2, 0 on opening, still 0 after the second open, then 2 on closing. Had the second
// open saved the current speed, closing would give back 0 and the game would stay frozen.
TEST_F(GameSettingsTest, OpeningPausesAndClosingGivesBackDoubleSpeed) {
    Build();
    Time::SetTimeScale(2.0f);
    const size_t before = haptics_->played.size();
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    StepSeconds(1.0f);
    settings->SetSettingsPanelState(true);  // a second open must not take the paused speed
    ASSERT_TRUE(Press("SettingsCloseButton"));
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Time::timeScale(), 2.0f);
    // Three impacts: the opening tap, the direct second open and the closing tap. A repeated open
    // therefore still gives its haptic, though it leaves the saved speed alone.
    ASSERT_EQ(haptics_->played.size(), before + 3);
    for (size_t i = before; i < haptics_->played.size(); ++i) EXPECT_EQ(haptics_->played[i], vex::Haptics::Kind::LightImpact);
}

TEST_F(GameSettingsTest, PrivacyOpensTheDeploymentsPage) {
    Build();
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("PrivacyPolicyButton"));
    ASSERT_EQ(opener_->opened.size(), 1u);
    EXPECT_EQ(opener_->opened[0], "https://tarvek.example/vexmoor/privacy");
}

// Whether the note is up, and what it says.
std::string NoteShown() {
    vex::GameObject* note = vex::GameObject::Find("LinkNote");
    return note ? note->GetComponent<vex::Text>()->text() : "";
}

// Covers both ways an address can fail: refused during the tap itself, or accepted and reported as
// failed on a later frame.
TEST_F(GameSettingsTest, AnAddressNoProgramOpensLeavesANoteWithTheAddressForAFewSeconds) {
    Build();
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_EQ(NoteShown(), "") << "no note while nothing failed";
    ASSERT_NE(vex::GameObject::Find("KeysHelp"), nullptr);

    // No helper program at all: the hand-over fails at once.
    opener_->refuse = true;
    ASSERT_TRUE(Press("PrivacyPolicyButton"));
    EXPECT_EQ(NoteShown(), "No web browser to open the page. It is at:\nhttps://tarvek.example/vexmoor/privacy");
    EXPECT_EQ(vex::GameObject::Find("KeysHelp"), nullptr) << "the note stands in for the keys' help";
    // The game stands still under the panel, and the note still goes after five seconds.
    StepSeconds(4.5f);
    // At about 4.5 s the note is still up, and at about 5.5 s it is gone. The time scale is 0
    // here, so its timer has to count real time.
    EXPECT_NE(NoteShown(), "");
    StepSeconds(1.0f);
    EXPECT_EQ(NoteShown(), "");
    EXPECT_NE(vex::GameObject::Find("KeysHelp"), nullptr);

    // The desktop takes the mail address, then finds no mail program.
    opener_->refuse = false;
    ASSERT_TRUE(Press("ContactUsButton"));
    // Press() has already run a frame after the tap, so an accepted address leaves no note even
    // once the interface has updated.
    EXPECT_EQ(NoteShown(), "") << "handed over: nothing to say yet";
    opener_->lateFailures = 1;
    Step();
    EXPECT_EQ(NoteShown(), "No mail program to write with. Write to:\nsupport@tarvek.example");
    StepSeconds(6.0f);
    // The single late failure must be used up when it is read; if it were reported again, the note
    // would come back after its five seconds.
    EXPECT_EQ(NoteShown(), "") << "one failure, one note";
}

TEST_F(GameSettingsTest, TheSupportMailCarriesTheDetailsWithSpacesAsPercent20) {
    Prefs::SetInt(Constants::lastReachedWave, 12);
    Prefs::SetInt(Constants::waveIndex, 7);
    Build();
    // Fixed details replace those of the machine running the test, and must be set before the tap
    // that builds the mail.
    settings->device = {"1.2.0", "Chinese Simplified", "Pixel 7 Pro", "Android OS 14 / API-34"};
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("ContactUsButton"));
    ASSERT_EQ(opener_->opened.size(), 1u);
    const std::string& mail = opener_->opened[0];
    // Only the values are escaped, while the "?", "&" and "=" that divide the address stay plain.
    // " : " becomes %20%3A%20, each line ends in %0D%0A, and the slash in the system's name
    // becomes %2F. The 12 and the 7 come from the two stored preferences.
    EXPECT_EQ(mail,
              "mailto:support@tarvek.example?subject=Vexmoor&body="
              "Description%20%3A%20%0D%0A"
              "Version%20%3A%201.2.0%0D%0A"
              "System%20Language%20%3A%20Chinese%20Simplified%0D%0A"
              "Device%20Type%20%3A%20Pixel%207%20Pro%0D%0A"
              "OS_Version%20%3A%20Android%20OS%2014%20%2F%20API-34%0D%0A"
              "Record%20%3A%2012%0D%0A"
              "Current%20Wave%20%3A%207");
    EXPECT_EQ(mail.find('+'), std::string::npos);
    EXPECT_TRUE(vex::AddressOpener::IsAcceptable(mail));
    EXPECT_TRUE(vex::Log::Contains("ContactUs"));
}

// Escaping works on bytes, so the two-byte "é" gives %C3%A9. A space becomes %20 and a real plus
// %2B, which keeps "a b" and "a+b" apart, while "-_.*" passes unchanged.
TEST(GameSettingsEscape, FormEncodingWithSpacesAsPercent20) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"Vexmoor", "Vexmoor"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"-_.*", "-_.*"},
        {"&=?#%", "%26%3D%3F%23%25"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"line\r\nnext", "line%0D%0Anext"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GameSettings::MyEscapeURL(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace vexgame::test
