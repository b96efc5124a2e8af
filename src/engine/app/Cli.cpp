/*
 * Turns the command line into a game run, a preferences edit or a time query, and returns the
 * process exit status. CliMain answers help, version and the game's own commands first, then Parse
 * fills one Options that the chosen command reads. Mistakes in the words or the script are
 * reported before the data folder is opened. A game run then goes through data folder,
 * preferences, log, engine, scenes and frame loop in that order, since each step leans on the ones
 * before it, and is closed from the game inwards.
 */
#include "engine/app/Cli.h"
#include "engine/app/ParseNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/Script.h"
#include "engine/app/WindowState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#ifndef __EMSCRIPTEN__
#include "engine/services/NtpServerConnection.h"
#include "engine/services/TimeService.h"
#endif
#include "engine/time/Time.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/web/WebLoop.h"
#endif

namespace vex {
namespace {

// Plain text that Parse does not read: a new option needs a branch there as well as a line here.
constexpr const char* kUsage =
    "Vexmoor: guard the castle against endless waves.\n"
    "\n"
    "usage:\n"
    "  vexmoor [--window WxH] [--fps N] [--data-dir DIR] [--verbose]   play in a window\n"
    "  vexmoor run --headless [--seconds S] [--script FILE] [--data-dir DIR] [--seed N]\n"
    "              [--fps N] [--screen WxH] [--autoplay] [--record-waves] [--scene NAME] [--verbose]\n"
    "  vexmoor prefs dump | get KEY | set KEY int|float|string VALUE | delete KEY\n"
    "              [--data-dir DIR] [--verbose]\n"
    "  vexmoor time [--verbose]    what the time service and the NTP server say now\n"
    "  vexmoor --help | --version\n"
    "\n"
    "Options follow the command word. The game's log lines go to vexmoor.log in the data\n"
    "folder; --verbose shows them on the terminal too.\n"
    "\n"
    "In the window: Escape goes back (or opens the settings), Space or P pauses and resumes,\n"
    "1 to 4 open the bottom tabs, F switches double speed, the wheel scrolls lists, and F11 or\n"
    "Alt+Enter switches fullscreen.\n";

// Returns the exit status so that a caller can report and leave in one statement. The message goes
// to stderr, which keeps stdout clear for values that a script may read from `prefs get` or `prefs
// dump`.
int BadInput(const std::string& message) {
    std::fprintf(stderr, "vexmoor: %s\n", message.c_str());
    return kExitBadInput;
}

// Splits at the first x, and each half must be a number down to its last character: "540x960"
// gives 540 and 960, while "540x", "540x960px" and "540x960x2" fail. Both sides must lie within 64
// to 8192. After a false return w and h may already be overwritten, so the caller must not use
// them.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    std::string a = s.substr(0, x), b = s.substr(x + 1);
    auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
    auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
    return r1.ec == std::errc() && r1.ptr == a.data() + a.size() && r2.ec == std::errc() &&
           r2.ptr == b.data() + b.size() && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// The longest run `--seconds` accepts (about 115 days of game time).
constexpr float kMaxSeconds = 1e7f;
// Scripts are short text files; anything longer is refused instead of read into memory.
constexpr std::size_t kMaxScriptBytes = 1u << 20;

// Reads a script file of bounded size; an error line when it cannot be a script.
std::optional<std::string> ReadScript(const std::string& path, std::string& text) {
    // With an error code the query does not throw; a path that cannot be examined counts as no
    // folder and is left to the open below.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "the script '" + path + "' is a folder, not a file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the script '" + path + "'";
    char chunk[4096];
    // The last read usually comes up short and sets the fail bit, yet gcount still tells how many
    // bytes arrived, so they are appended before the loop tests the stream again.
    while (in) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so text outgrows the limit by at most 4096 bytes before the
        // file is refused. A file of exactly 1048576 bytes still passes.
        if (text.size() > kMaxScriptBytes) return "the script '" + path + "' is longer than 1 MB";
    }
    // A normal end of file sets only the eof and fail bits; bad means the read itself broke off,
    // and a script cut short must not run.
    if (in.bad()) return "cannot read the script '" + path + "'";
    return std::nullopt;
}

// True when a window can be shown: an X or Wayland display is named, or the person chose
// a video driver themselves.
bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        if (v && *v) return true;
    }
    return false;
}

// What Parse understood, over the defaults for what was not typed. The Given flags tell a typed
// value from a default one, and seconds stays at -1 without --seconds, a value that Parse refuses
// when typed.
struct Options {
    std::string command;  // "", "run", "prefs", "time"
    std::vector<std::string> positional;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;
    float seconds = -1;
    int fps = 60;
    bool fpsGiven = false;
    int width = 1080, height = 1920;
    bool sizeGiven = false;
    bool headless = false;
    bool autoplay = false;
    bool recordWaves = false;
    bool verbose = false;
    std::optional<uint64_t> seed;
    std::string scene;  // start here instead of build index 0 (development)
};

// Fills options from argv; returns an error message or nothing.
std::optional<std::string> Parse(int argc, char** argv, Options& o) {
    int i = 1;
    // The command counts only as the first word. In `vexmoor --verbose run` the command stays
    // empty, and "run" is then refused as an unknown option.
    if (i < argc && (std::string(argv[i]) == "run" || std::string(argv[i]) == "prefs" || std::string(argv[i]) == "time"))
        o.command = argv[i++];
    // An option's value: the next word, which may not be another option.
    auto need = [&](const std::string& flag) -> std::optional<std::string> {
        (void)flag;
        // i still stands on the option itself here, so its value would be at i + 1.
        if (i + 1 >= argc) return std::nullopt;
        std::string value = argv[i + 1];
        // `--seconds --verbose` is thus reported as a missing value instead of swallowing the next
        // option. One dash is let through, so "-5" reaches the option's own check.
        if (value.rfind("--", 0) == 0) return std::nullopt;
        // Steps onto the value only once it is accepted; the loop's own ++i then moves past it.
        ++i;
        return value;
    };
    for (; i < argc; ++i) {
        std::string a = argv[i];
        // Must come before the --data-dir branch, which is shared by the other commands and would
        // otherwise accept that option here too.
        if (o.command == "time" && a != "--verbose") return "unknown option '" + a + "' for time (see vexmoor --help)";
        if (a == "--data-dir") {
            auto v = need(a);
            if (!v || v->empty()) return "--data-dir needs a folder";
            o.dataDir = *v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (o.command == "prefs") {
            // Only two dashes mark an option, so `prefs set KEY int -5` keeps "-5" as a positional
            // word. --data-dir and --verbose were taken above and may stand anywhere among the
            // words.
            if (a.rfind("--", 0) == 0) return "unknown option '" + a + "' for prefs";
            o.positional.push_back(a);
        } else if (o.command == "run" && a == "--headless") {
            o.headless = true;
        } else if (o.command == "run" && a == "--scene") {
            auto v = need(a);
            if (!v || v->empty()) return "--scene needs a scene name";
            o.scene = *v;
        } else if (o.command == "run" && a == "--autoplay") {
            o.autoplay = true;
        } else if (o.command == "run" && a == "--record-waves") {
            o.recordWaves = true;
        } else if (o.command == "run" && a == "--seconds") {
            auto v = need(a);
            if (!v || !ParseNumber(*v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds)
                return "--seconds needs a number of seconds from 0 to 10000000";
        } else if (o.command == "run" && a == "--script") {
            auto v = need(a);
            if (!v || v->empty()) return "--script needs a file";
            o.script = *v;
        } else if (o.command == "run" && a == "--seed") {
            auto v = need(a);
            uint64_t s = 0;
            if (!v || !ParseNumber(*v, s)) return "--seed needs a whole number";
            o.seed = s;
        } else if ((o.command == "run" || o.command.empty()) && a == "--fps") {
            auto v = need(a);
            if (!v || !ParseNumber(*v, o.fps) || o.fps < 1 || o.fps > 1000) return "--fps needs a whole number from 1 to 1000";
            o.fpsGiven = true;
        } else if ((o.command == "run" && a == "--screen") || (o.command.empty() && a == "--window")) {
            auto v = need(a);
            if (!v || !ParseSize(*v, o.width, o.height)) return a + " needs a size like 540x960";
            o.sizeGiven = true;
        } else {
            return "unknown option '" + a + "' (see vexmoor --help)";
        }
    }
    // Checked after the loop because --headless may come anywhere after the command word.
    if (o.command == "run" && !o.headless) return "run needs --headless (to play in a window, run vexmoor with no command)";
    return std::nullopt;
}

// Works in three stages: the number of words, then the value, then the store. A wrong command line
// ends with BadInput before the data folder is set up.
int PrefsCommand(const Options& o) {
    const auto& p = o.positional;
    if (p.empty()) return BadInput("prefs needs dump, get, set or delete");
    const std::string& verb = p[0];
    // Gives the exit status to return when the word count is wrong, or nothing when it fits. The
    // verb itself counts, so `set KEY int 5` is 4 words.
    auto arity = [&](size_t n, const char* form) -> std::optional<int> {
        if (p.size() != n) return BadInput(std::string("usage: vexmoor prefs ") + form);
        return std::nullopt;
    };
    if (verb == "dump") {
        if (auto e = arity(1, "dump")) return *e;
    } else if (verb == "get" || verb == "delete") {
        if (auto e = arity(2, verb == "get" ? "get KEY" : "delete KEY")) return *e;
    } else if (verb == "set") {
        if (auto e = arity(4, "set KEY int|float|string VALUE")) return *e;
    } else {
        return BadInput("unknown prefs command '" + verb + "'");
    }
    // Check the value before touching the disk so bad input writes nothing.
    int intValue = 0;
    float floatValue = 0;
    if (verb == "set") {
        const std::string& type = p[2];
        const std::string& value = p[3];
        if (type == "int") {
            if (!ParseNumber(value, intValue)) return BadInput("'" + value + "' is not an int");
        } else if (type == "float") {
            // Infinity and NaN are refused here even if the number parser takes them. A string
            // value needs no check.
            if (!ParseNumber(value, floatValue) || !std::isfinite(floatValue)) return BadInput("'" + value + "' is not a float");
        } else if (type != "string") {
            return BadInput("the type must be int, float or string, not '" + type + "'");
        }
    }
    // Setup comes first because the preferences are opened in the folder that DataDir::Get names.
    if (auto err = DataDir::Setup(o.dataDir.value_or(""))) return BadInput(*err);
    if (!Prefs::Open(DataDir::Get())) return BadInput("cannot open the preferences in " + DataDir::Get());
    int rc = 0;
    if (verb == "dump") {
        std::printf("%s\n", Prefs::Dump().dump().c_str());
    } else if (verb == "get") {
        nlohmann::ordered_json all = Prefs::Dump();
        // Asked first because operator[] on a JSON object that is not const would add a missing
        // key with a null value instead of reporting it.
        if (!all.contains(p[1])) {
            std::fprintf(stderr, "vexmoor: no key '%s'\n", p[1].c_str());
            // Status 1 sets a missing key apart from a mistyped command. It is kept in rc instead
            // of returned at once, so that Prefs::Close below still runs.
            rc = 1;
        } else {
            const auto& v = all[p[1]];
            // A string is printed bare; dump() would wrap it in quotes and escape it.
            std::printf("%s\n", v.is_string() ? v.get<std::string>().c_str() : v.dump().c_str());
        }
    } else if (verb == "delete") {
        Prefs::DeleteKey(p[1]);
    } else {
        const std::string& type = p[2];
        if (type == "int") Prefs::SetInt(p[1], intValue);
        else if (type == "float") Prefs::SetFloat(p[1], floatValue);
        else Prefs::SetString(p[1], p[3]);
    }
    Prefs::Close();
    return rc;
}

#ifndef __EMSCRIPTEN__
// Milliseconds since 1970 as "2026-12-25T21:20:11.250Z".
std::string FormatUtcIsoMs(std::int64_t ms) {
    // Rounds down, also before 1970, so that the rest stays within 0 to 999. For -1500 this gives
    // -((1500 + 999) / 1000) = -2 seconds and a rest of 500; plain division would give -1 and a
    // rest of -500.
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::int64_t rest = ms - seconds * 1000;
    std::string text = FormatUtcIso(seconds);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(rest));
    // Puts the fraction before the last character, so it relies on FormatUtcIso ending in the
    // single letter Z.
    return text.insert(text.size() - 1, fraction);
}

// `vexmoor time`: asks the time service and the NTP server of the settings, as the game would,
// and prints one line for each: the time it gave in UTC, or why there is none. Exit status 0
// when the time service gave a time, 1 otherwise.
int TimeCommand(const Options& o) {
    const TimeService::Options timeOptions = TimeService::OptionsFromSettings();
    const NtpServerConnection ntp = NtpServerConnection::FromSettings();
    // The outcome is on the lines printed below; the service's own warning would only repeat it.
    const bool wasQuiet = Log::IsQuiet();
    if (!o.verbose) Log::SetQuiet(true);
    TimeService service(timeOptions);
    service.Start();
    // The network time is asked while the time service's request runs on its worker.
    const NtpServerConnection::Result ntpResult = ntp.GetTime();
    std::optional<HttpGetResult> fetched;
    while (!(fetched = service.TakeResult())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Puts back the setting found on entry, once the worker's result is in and its warning can no
    // longer repeat the line below.
    Log::SetQuiet(wasQuiet);

    const std::string source =
        timeOptions.host.empty() ? std::string("time service (no host set)") : "time service " + TimeService::UrlFor(timeOptions.host);
    bool trusted = false;
    if (!fetched->answered()) {
        std::printf("%s: failed: %s\n", source.c_str(), fetched->error.c_str());
    } else {
        std::string why;
        // The body is read whatever the HTTP status is, and why is printed only when no time is
        // found in it.
        std::optional<std::int64_t> seconds = TimeService::ReadUtcDateTime(fetched->body, &why);
        const std::string status = "HTTP " + std::to_string(fetched->status);
        if (seconds) {
            trusted = true;
            // An error status whose body still holds a time counts, as it does in the game.
            const std::string note = fetched->status >= 200 && fetched->status < 300 ? "" : " (" + status + ")";
            std::printf("%s: %s%s\n", source.c_str(), FormatUtcIso(*seconds).c_str(), note.c_str());
        } else {
            std::printf("%s: failed: %s, %s\n", source.c_str(), status.c_str(), why.c_str());
        }
    }
    const std::string server = ntp.server().empty() ? std::string("NTP server (none set)") : "NTP server " + ntp.server();
    // The NTP outcome is only printed; it does not change the exit status.
    if (ntpResult.unixMs) {
        std::printf("%s: %s\n", server.c_str(), FormatUtcIsoMs(*ntpResult.unixMs).c_str());
    } else {
        std::printf("%s: failed: %s%s\n", server.c_str(), ntpResult.error.c_str(),
                    ntp.GetIsConnected() ? "" : " (this computer has no outside network interface)");
    }
    std::fflush(stdout);
    return trusted ? 0 : 1;
}
#else
// The browser has no NTP client and no terminal: `vexmoor time` belongs to the desktop.
int TimeCommand(const Options&) { return BadInput("the time command is only in the desktop build"); }
#endif

int RunGame(const Options& o, const GameEntry& game) {
    if (!o.headless && !DisplayAvailable())
        return BadInput("no display found (DISPLAY and WAYLAND_DISPLAY are not set); to play without a window: "
                        "vexmoor run --headless --autoplay");
    HeadlessOptions headless;
    if (o.script) {
        std::string text;
        // Read and parsed before the data folder, the log and the engine are touched, so a mistake
        // in the script leaves nothing to undo.
        if (auto err = ReadScript(*o.script, text)) return BadInput(*err);
        ScriptParseResult parsed = ParseScript(text);
        if (!parsed.error.empty()) return BadInput(*o.script + " " + parsed.error);
        headless.script = std::move(parsed.commands);
        // Kept apart from the command list, so a script that parses to no commands still counts as
        // given.
        headless.hasScript = true;
    }
    headless.seconds = o.seconds;
    headless.fps = o.fps;

    if (!Resources::Found()) return BadInput(Resources::NotFoundMessage());
    if (auto err = DataDir::Setup(o.dataDir.value_or(""))) return BadInput(*err);
    if (!Prefs::Open(DataDir::Get())) return BadInput("cannot open the preferences in " + DataDir::Get());
    // Opened only after DataDir::Setup, because the log lies in the data folder.
    Log::OpenFile(DataDir::PathOf("vexmoor.log"));
    // Seeded before the engine, the scenes and autoplay start, so that what they draw from Random
    // comes after the seed is set.
    if (o.seed) Random::InitState(*o.seed);

    EngineConfig cfg;
    cfg.headless = o.headless;
    cfg.title = game.title;
    // A headless run without --screen enters neither branch and keeps EngineConfig's own size; the
    // 1080 by 1920 in Options is not copied. A typed --window also skips the kept fullscreen
    // state.
    if (o.sizeGiven) {
        cfg.width = o.width;
        cfg.height = o.height;
    } else if (!o.headless) {
        // The window as the player left it last time, else a phone-shaped one that fits a
        // desktop screen.
        const WindowState kept = WindowState::Load().value_or(WindowState{});
        cfg.width = kept.width;
        cfg.height = kept.height;
        cfg.fullscreen = kept.fullscreen;
#ifdef __EMSCRIPTEN__
        WebLoop::ScreenSize(cfg.width, cfg.height);
#endif
    }
    if (!o.headless) {
#ifndef __EMSCRIPTEN__
        cfg.rememberWindow = true;  // a browser page's size is the page's, not the player's
#endif
        // The default of 60 in Options is not passed on for a window; without a typed --fps the
        // config gets 0.
        cfg.fps = o.fpsGiven ? o.fps : 0;
    }
    std::string error;
    if (!Engine::Start(cfg, error)) {
        Prefs::Close();
        Log::CloseFile();
        return BadInput(error);
    }
    // A termination request (SIGTERM, SIGHUP, Ctrl-C) closes the game as the player would.
    App::QuitOnSignals();
    if (game.registerScenes) game.registerScenes();
    if (game.onStart) game.onStart(o.headless);
    // Can be judged only after the game's hooks have run. Index 0, loaded below by default, needs
    // at least one scene.
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Engine::Stop();
        return BadInput("the game registered no scenes");
    }
    int first = 0;
    if (!o.scene.empty()) {
        first = SceneManager::BuildIndexOf(o.scene);
        if (first < 0) {
            Engine::Stop();
            Prefs::Close();
            return BadInput("no scene named '" + o.scene + "'");
        }
    }
    // Loaded at once, so the first frame already has an active scene, and autoplay and recording
    // start with it in place.
    SceneManager::LoadSceneNow(first);
    if (o.autoplay && game.startAutoplay) game.startAutoplay();
    if (o.recordWaves && game.startRecording) game.startRecording();

    int rc = 0;
    App& app = App::Get();
#ifdef __EMSCRIPTEN__
    if (!o.headless) {
        // The browser drives the frames from here on; the game closes inside its loop.
        WebLoop::Run([game] {
            // The same closing order as at the end of RunGame. The lambda holds its own copy of
            // game, so it does not depend on the caller's object.
            if (game.onStop) game.onStop();
            SceneManager::Reset();
            Engine::Stop();
            Prefs::Close();
            Log::CloseFile();
        });
        return 0;
    }
#endif
    if (o.headless) {
        rc = HeadlessRunner::Run(headless);
    } else {
        using Clock = std::chrono::steady_clock;
        // Taken after the scene load, so the time spent loading does not count towards the first
        // frame.
        auto last = Clock::now();
        while (!app.stopRequested()) {
            // A closed window quits here without another frame. After a signal it is Frame that
            // calls Quit, and the loop ends at its stopRequested test.
            if (!Engine::PumpEvents()) {
                app.Quit();
                break;
            }
            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A longer gap is cut to 0.1 s: after a stall of 2.5 s the game moves on by 0.1 s
            // instead of jumping ahead.
            app.Frame(std::min(dt, 0.1f), true);
            Engine::Present();
            Engine::WaitForNextFrame();
        }
    }
    // The order matters: the game's hook runs while scenes and engine still exist, the scenes go
    // before the engine, and preferences and log close last so that the earlier steps can still
    // use them.
    if (game.onStop) game.onStop();
    SceneManager::Reset();
    Engine::Stop();
    Prefs::Close();
    Log::CloseFile();
    return rc;
}

}  // namespace

int CliMain(int argc, char** argv, const GameEntry& game) {
    if (argc >= 2) {
        // Help and version are recognised only as the first word; `vexmoor run --help` reaches
        // Parse and is refused there.
        std::string a = argv[1];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            if (!game.commands.empty()) std::printf("\nthe game's own commands:\n");
            for (const GameCommand& c : game.commands) std::printf("  %s\n", c.usage.c_str());
            return 0;
        }
        if (a == "--version") {
            std::printf("vexmoor %s\n", VEXMOOR_VERSION);
            return 0;
        }
    }
    // Looked up before Parse, so a game command goes ahead of a built-in one with the same word.
    // It gets the words after its own, unparsed.
    if (argc >= 2)
        for (const GameCommand& c : game.commands)
            if (c.word == argv[1]) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    Options o;
    if (auto err = Parse(argc, argv, o)) return BadInput(*err);
    // Set before the command is chosen, so it holds for what each of them logs from its first
    // step.
    Log::SetVerbose(o.verbose);
    if (o.command == "prefs") return PrefsCommand(o);
    if (o.command == "time") return TimeCommand(o);
    return RunGame(o, game);
}

}  // namespace vex
