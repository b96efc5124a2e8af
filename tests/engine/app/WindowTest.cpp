// The desktop window's habits without a display: the frame pace's arithmetic, the kept size
// and fullscreen choice, the script's key and wheel commands, and the window events as the
// event pump reads them (keys for the game, fullscreen keys kept out of it, focus loss and
// minimising pausing the application as a phone switching away does).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../io/TempDir.h"
#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/app/FrameLimiter.h"
#include "engine/app/Script.h"
#include "engine/app/WindowState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace {

using vex::FrameLimiter;
using vex::WindowState;

TEST(FrameLimiter, FramesKeepASteadyScheduleAndALateOneStartsANewOne) {
    FrameLimiter limiter;
    limiter.SetRate(50);  // 20 ms a frame
    struct Step {
        double shownAt;   // when the frame was shown
        double expected;  // the wait before the next one
    };
    const Step steps[] = {
        {1.000, 0.020},  // the first frame: one period
        {1.026, 0.014},  // due at 1.040: what the sleep overshot is taken off the next wait
        {1.041, 0.019},  // due at 1.060
        {1.075, 0.005},  // a slow frame, still before its slot at 1.080
        {1.105, 0.000},  // past its slot at 1.100: no wait, a new schedule from now
        {1.110, 0.015},  // due at 1.125
    };
    for (const Step& s : steps) EXPECT_NEAR(limiter.SleepAfterFrame(s.shownAt), s.expected, 1e-9) << s.shownAt;
}

TEST(FrameLimiter, ASlowMachineNeverSleepsAndNoRateMeansNoWait) {
    FrameLimiter limiter;
    limiter.SetRate(60);
    double now = limiter.SleepAfterFrame(0.0);  // the first frame waits its period
    for (int i = 0; i < 50; ++i) {
        now += 0.025;  // every frame takes longer than 1/60 s
        EXPECT_EQ(limiter.SleepAfterFrame(now), 0.0) << "frame " << i;
    }
    now += 0.001;  // one quick frame after the slow ones waits only for its own slot
    EXPECT_NEAR(limiter.SleepAfterFrame(now), 1.0 / 60.0 - 0.001, 1e-9);

    for (int rate : {0, -5}) {
        limiter.SetRate(rate);
        EXPECT_EQ(limiter.rate(), 0);
        EXPECT_EQ(limiter.SleepAfterFrame(10.0), 0.0);
        EXPECT_EQ(limiter.SleepAfterFrame(10.0), 0.0);
    }
}

TEST(FrameLimiter, OverManyFramesTheAverageIsTheRate) {
    FrameLimiter limiter;
    limiter.SetRate(60);
    // Frames that take 5 ms to draw and sleeps that overshoot by 1 ms.
    double now = 0.0;
    for (int i = 0; i < 600; ++i) now += limiter.SleepAfterFrame(now) + 0.001 + (i % 2 ? 0.005 : 0.0);
    EXPECT_NEAR(now, 10.0, 0.03) << "600 frames at 60 a second take ten seconds";
}

TEST(WindowState, TheRecordIsReadHeldToItsLimitsOrRefused) {
    using J = nlohmann::ordered_json;
    struct Case {
        const char* json;
        bool read;
        WindowState expected;
    };
    const Case cases[] = {
        {R"({"width":720,"height":1280,"fullscreen":true})", true, {720, 1280, true}},
        {R"({"width":700,"height":1000})", true, {700, 1000, false}},
        {R"({"width":10,"height":100000,"fullscreen":false})", true, {270, 8192, false}},
        {R"({"width":1e300,"height":-1e300,"fullscreen":1})", true, {8192, 480, false}},
        {R"({"width":640.7,"height":960.2,"fullscreen":false})", true, {640, 960, false}},
        {R"({"width":"640","height":960})", false, {}},
        {R"({"height":960})", false, {}},
        {R"([640,960])", false, {}},
        {R"(null)", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto s = WindowState::FromJson(J::parse(c.json));
        ASSERT_EQ(s.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*s, c.expected);
        }
    }
}

TEST(WindowState, WhatIsSavedIsWhatTheNextLaunchReads) {
    vex::test::TempDir dir;
    const std::string saved = vex::DataDir::Get();
    vex::DataDir::Set(dir.path());
    EXPECT_FALSE(WindowState::Load().has_value()) << "nothing kept yet";
    const WindowState s{612, 1101, true};
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(std::filesystem::exists(dir / "window.json"));
    EXPECT_EQ(WindowState::Load(), std::optional<WindowState>(s));
    // A file damaged by hand reads as nothing, and the window opens at its usual size.
    std::ofstream(dir / "window.json") << "{\"width\": 6";
    EXPECT_FALSE(WindowState::Load().has_value());
    vex::DataDir::Set(saved);
}

TEST(Script, KeyAndWheelCommandsAreReadAndBadOnesNamed) {
    const auto ok = vex::ParseScript("key Escape\nat 2 key 3\nkey P\nwheel 540 900 -2.5\n");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.commands.size(), 4u);
    EXPECT_EQ(ok.commands[0].kind, vex::ScriptCommand::Kind::Key);
    EXPECT_EQ(ok.commands[0].key, static_cast<int>(vex::Key::Escape));
    EXPECT_EQ(ok.commands[1].key, static_cast<int>(vex::Key::Digit3));
    EXPECT_FLOAT_EQ(ok.commands[1].at, 2.0f);
    EXPECT_EQ(ok.commands[2].key, static_cast<int>(vex::Key::P));
    EXPECT_EQ(ok.commands[3].kind, vex::ScriptCommand::Kind::Wheel);
    EXPECT_EQ(ok.commands[3].x, 540);
    EXPECT_EQ(ok.commands[3].y, 900);
    EXPECT_FLOAT_EQ(ok.commands[3].number, -2.5f);
    for (const char* bad : {"key", "key Enter", "key escape", "key 5", "key P F", "wheel 1 2", "wheel 1 2 nan",
                            "wheel a 2 1", "wheel 1 2 101"}) {
        const auto r = vex::ParseScript(std::string("sleep 1\n") + bad + "\n");
        EXPECT_EQ(r.error.rfind("line 2: ", 0), 0u) << bad << ": " << r.error;
        EXPECT_TRUE(r.commands.empty()) << bad;
    }
}

// Counts what the application tells its components about pausing.
class PauseRecorder : public vex::Component {
public:
    std::vector<bool> told;
    void OnApplicationPause(bool paused) override { told.push_back(paused); }
};

class WindowEventsTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        vex::UiSystem::Install();  // the frame loop's input hook, as a game run has it
        // The window starts shown and focused.
        Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        Window(SDL_WINDOWEVENT_RESTORED);
        ASSERT_TRUE(vex::Engine::PumpEvents());
        recorder = vex::GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
        Step();
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        vex::App::Get().Pause(false);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        vex::UiSystem::Reset();
        EngineTest::TearDown();
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // The keys of the game the next frame shows, pumped from the window's events.
    static std::vector<vex::Key> KeysOfNextFrame() {
        EXPECT_TRUE(vex::Engine::PumpEvents());
        Step();
        std::vector<vex::Key> down;
        for (int k = 0; k < static_cast<int>(vex::Key::Count); ++k)
            if (vex::Input::GetKeyDown(static_cast<vex::Key>(k))) down.push_back(static_cast<vex::Key>(k));
        return down;
    }
    PauseRecorder* recorder = nullptr;
};

TEST_F(WindowEventsTest, SwitchingAwayPausesAndComingBackResumes) {
    using K = Uint8;
    struct Case {
        const char* what;
        std::vector<K> events;
        bool paused;
    };
    const Case cases[] = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {"focus back", {SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
        {"focus while still minimised", {SDL_WINDOWEVENT_FOCUS_GAINED}, true},
        {"restored", {SDL_WINDOWEVENT_RESTORED}, false},
        {"minimised and unfocused", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, true},
        {"restored, still unfocused", {SDL_WINDOWEVENT_RESTORED}, true},
        {"focused again", {SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"lost and back between two frames", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
    };
    for (const Case& c : cases) {
        for (K e : c.events) Window(e);
        ASSERT_TRUE(vex::Engine::PumpEvents()) << c.what;
        Step();
        EXPECT_EQ(vex::App::Get().paused(), c.paused) << c.what;
    }
    // The components heard every change once, as a phone's switch away and back.
    EXPECT_EQ(recorder->told, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(WindowEventsTest, WhileSwitchedAwayGameTimeStandsStillAndAHeldPressIsTakenBack) {
    vex::Input::FeedMouse(100, 100, true);
    Step();
    ASSERT_TRUE(vex::Input::GetMouseButton(0));
    const float before = vex::Time::time();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(vex::Engine::PumpEvents());
    Step();
    vex::Touch t;
    ASSERT_TRUE(vex::Input::TryGetTouchById(0, t));
    EXPECT_EQ(t.phase, vex::TouchPhase::Canceled);
    Step(30);
    EXPECT_FLOAT_EQ(vex::Time::time(), before) << "no game time passes while away";
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(vex::Engine::PumpEvents());
    Step(30);
    EXPECT_GT(vex::Time::time(), before);
}

TEST_F(WindowEventsTest, TheGamesKeysReachItOnceAndTheWindowsOwnDoNot) {
    using vex::Key;
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool repeat;
        std::vector<Key> expected;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, KMOD_NONE, false, {Key::Escape}},
        {"Space", SDLK_SPACE, KMOD_NONE, false, {Key::Space}},
        {"P", SDLK_p, KMOD_NONE, false, {Key::P}},
        {"P with Shift", SDLK_p, KMOD_LSHIFT, false, {Key::P}},
        {"F", SDLK_f, KMOD_NONE, false, {Key::F}},
        {"1", SDLK_1, KMOD_NONE, false, {Key::Digit1}},
        {"4 on the keypad", SDLK_KP_4, KMOD_NUM, false, {Key::Digit4}},
        {"a held key repeating", SDLK_ESCAPE, KMOD_NONE, true, {}},
        {"F11 is the window's", SDLK_F11, KMOD_NONE, false, {}},
        {"Alt+Enter is the window's", SDLK_RETURN, KMOD_LALT, false, {}},
        {"Ctrl+F is not the game's", SDLK_f, KMOD_LCTRL, false, {}},
        {"5", SDLK_5, KMOD_NONE, false, {}},
    };
    for (const Case& c : cases) {
        KeyDown(c.key, c.mod, c.repeat);
        EXPECT_EQ(KeysOfNextFrame(), c.expected) << c.what;
        EXPECT_TRUE(KeysOfNextFrame().empty()) << c.what << ": a press shows on one frame only";
    }
    // Two keys between two frames both show on the next.
    KeyDown(SDLK_1);
    KeyDown(SDLK_f);
    EXPECT_EQ(KeysOfNextFrame(), (std::vector<Key>{Key::F, Key::Digit1}));
}

}  // namespace
