/*
 * Plays a script against the game while stepping it frame by frame on a counted clock, and builds
 * the JSON state that a `dump` writes. Before each frame `Run` hands the current time to
 * `ScriptPlayer::Tick`, which carries out commands until one must wait; the frame then sees
 * whatever they injected. Input, button presses and screenshots go through the hooks in
 * `Automation`, so those must be installed before a script that needs them runs. A failed command
 * prints its script line, sets the exit code and ends the run. Dump providers sit in one
 * process-wide list that outlives a single run.
 */
#include "engine/app/HeadlessRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Json.h"
#include "engine/time/Time.h"

namespace vex {
namespace {

// Built on first use, so a provider can be registered at any point of start-up. A vector rather
// than a map, because the order of registration is the order of the fields in the dump.
std::vector<std::pair<std::string, HeadlessRunner::DumpProvider>>& Providers() {
    static std::vector<std::pair<std::string, HeadlessRunner::DumpProvider>> p;
    return p;
}

// Writes a whole file and checks that every byte reached the system (a full disk shows
// only when the buffer is flushed or the file closed).
bool WriteText(const std::string& path, const std::string& text, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The flush stands before `&& ok` so that it runs even after a short write.
    ok = std::fflush(f) == 0 && ok;
    // `errno` is kept here because the `fclose` below may overwrite it. A close error is reported
    // only when nothing failed earlier, so the message names the first cause.
    int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) why = std::strerror(error);
    return ok;
}

// Only prints. The caller still has to set `exitCode_` and return false, or the script would carry
// on.
void Fail(const ScriptCommand& cmd, const std::string& why) {
    std::fprintf(stderr, "vexmoor: script line %d: %s\n", cmd.line, why.c_str());
}

// Walks the script one frame at a time.
class ScriptPlayer {
public:
    explicit ScriptPlayer(const std::vector<ScriptCommand>& commands) : cmds_(commands) {}
    bool done() const { return index_ >= cmds_.size(); }
    int exitCode() const { return exitCode_; }

    // Runs commands until one has to wait for later frames. False when the run must stop.
    bool Tick(float now) {
        // Commands that need no waiting all run in the same call: `key P` followed by `screenshot`
        // takes the picture before any frame has handled the key. A `sleep` between them lets
        // frames pass.
        while (index_ < cmds_.size()) {
            const ScriptCommand& cmd = cmds_[index_];
            // `at` counts from the start of the run, not from the previous command, and a time
            // already past does not delay anything. The small tolerance keeps float rounding from
            // pushing a command one frame late.
            if (cmd.at >= 0 && now + 1e-6f < cmd.at) return true;
            switch (cmd.kind) {
                case ScriptCommand::Kind::Sleep:
                    // The deadline is fixed on the first visit only; later ticks come back to the
                    // same command. Reached at 1.0 s, `sleep 0.5` sets `until_` to 1.5, so at 60
                    // frames a second it holds from frame 60 and lets go at frame 90.
                    if (!started_) { started_ = true; until_ = now + cmd.number; }
                    if (now + 1e-6f < until_) return true;
                    break;
                case ScriptCommand::Kind::Wait: {
                    if (!started_) { started_ = true; until_ = now + cmd.number; }
                    // Looked up again on each tick, since the object may appear, vanish or be
                    // replaced between frames.
                    GameObject* go = GameObject::Find(cmd.text);
                    std::string why;
                    bool ready = false;
                    if (go) {
                        auto& a = Automation::Get();
                        Automation::Press p = a.pressState ? a.pressState(go, why) : Automation::Press::NotAButton;
                        // Only a blocked button keeps the wait going. An object that is not a
                        // button is ready as soon as it is found, and so is any object when no
                        // `pressState` hook is set.
                        ready = p != Automation::Press::Blocked;
                    }
                    if (!ready) {
                        // Tested after readiness, so an object that turns up on the very last
                        // frame still counts, and `wait NAME 0` is a single check.
                        if (now + 1e-6f >= until_) {
                            Fail(cmd, "wait: '" + cmd.text + "' " + (go ? "could not be pressed (" + why + ")" : "did not appear") +
                                          " within " + Num(cmd.number) + " s");
                            exitCode_ = HeadlessRunner::kExitScriptFailed;
                            return false;
                        }
                        return true;
                    }
                    break;
                }
                case ScriptCommand::Kind::Tap: {
                    auto& a = Automation::Get();
                    // A tap spans two ticks. The first presses and returns without `Next()`, so
                    // the following tick enters this case again and releases. Pressed at frame 10,
                    // it is released at frame 11 and the next command runs at frame 12 at the
                    // earliest; otherwise a second tap would press in the same frame as this
                    // release.
                    if (!tapDown_) {
                        if (a.touch) a.touch(cmd.x, cmd.y, true);
                        tapDown_ = true;
                        return true;  // the touch goes up one frame later
                    }
                    if (a.touch) a.touch(cmd.x, cmd.y, false);
                    tapDown_ = false;
                    Next();
                    return true;
                }
                case ScriptCommand::Kind::Key: {
                    auto& a = Automation::Get();
                    if (a.key) a.key(cmd.key);
                    break;
                }
                case ScriptCommand::Kind::Wheel: {
                    auto& a = Automation::Get();
                    if (a.wheel) a.wheel(cmd.x, cmd.y, cmd.number);
                    break;
                }
                case ScriptCommand::Kind::Click: {
                    GameObject* go = GameObject::Find(cmd.text);
                    auto& a = Automation::Get();
                    std::string why;
                    // Unlike `wait`, a click gives the object no time: missing, blocked or not a
                    // button, it fails the run at once. Scripts put a `wait` first when the object
                    // may still be on its way.
                    if (!go) {
                        Fail(cmd, "click: no active object named '" + cmd.text + "'");
                        exitCode_ = HeadlessRunner::kExitScriptFailed;
                        return false;
                    }
                    Automation::Press p = a.pressState ? a.pressState(go, why) : Automation::Press::NotAButton;
                    if (p != Automation::Press::Ready || !a.press) {
                        Fail(cmd, "click: '" + cmd.text + "' " +
                                      (p == Automation::Press::NotAButton ? std::string("is not a button") : "cannot be pressed (" + why + ")"));
                        exitCode_ = HeadlessRunner::kExitScriptFailed;
                        return false;
                    }
                    a.press(go);
                    break;
                }
                case ScriptCommand::Kind::Screenshot: {
                    auto& a = Automation::Get();
                    // Stays as the reason when no screenshot hook is set; a hook that fails puts
                    // its own reason here.
                    std::string why = "this build draws nothing";
                    if (!a.screenshot || !a.screenshot(cmd.text, why)) {
                        Fail(cmd, "screenshot: " + why);
                        exitCode_ = HeadlessRunner::kExitScriptFailed;
                        return false;
                    }
                    break;
                }
                case ScriptCommand::Kind::Dump: {
                    std::string why;
                    if (!WriteText(cmd.text, Json::DumpPretty(HeadlessRunner::BuildDump()) + "\n", why)) {
                        Fail(cmd, "dump: cannot write '" + cmd.text + "': " + why);
                        exitCode_ = HeadlessRunner::kExitScriptFailed;
                        return false;
                    }
                    break;
                }
                // Script times come from the frame count, so neither the time scale nor a pause
                // stretches them: `pause`, `sleep 2`, `resume` still takes two seconds of frames.
                case ScriptCommand::Kind::TimeScale: Time::SetTimeScale(cmd.number); break;
                case ScriptCommand::Kind::Pause: App::Get().Pause(true); break;
                case ScriptCommand::Kind::Resume: App::Get().Pause(false); break;
                case ScriptCommand::Kind::Quit:
                    App::Get().Quit();
                    Next();
                    return false;
                case ScriptCommand::Kind::Kill:
                    // As a crash would: no quit handling, no saving. Only the log file gets
                    // this frame's lines, for whoever reads what happened.
                    Log::Flush();
                    // `_Exit` skips destructors and exit handlers and need not flush open streams.
                    std::fflush(stderr);
                    std::_Exit(0);
            }
            Next();
        }
        return true;
    }

private:
    // `%g` keeps messages short: 2 prints as "2" and 0.5 as "0.5".
    static std::string Num(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
        return b;
    }
    void Next() {
        ++index_;
        // Makes the next `sleep` or `wait` take its own deadline instead of inheriting an expired
        // one.
        started_ = false;
    }
    // A reference, not a copy: the command list must outlive the player.
    const std::vector<ScriptCommand>& cmds_;
    size_t index_ = 0;
    bool started_ = false;
    bool tapDown_ = false;
    // Means something only while `started_` is set.
    float until_ = 0;
    int exitCode_ = 0;
};

}  // namespace

void HeadlessRunner::AddDumpProvider(std::string key, DumpProvider provider) {
    // A known key is replaced in place, so it keeps its position in the dump and never appears
    // twice.
    for (auto& p : Providers())
        if (p.first == key) { p.second = std::move(provider); return; }
    Providers().emplace_back(std::move(key), std::move(provider));
}

void HeadlessRunner::ClearDumpProviders() { Providers().clear(); }

nlohmann::ordered_json HeadlessRunner::BuildDump() {
    nlohmann::ordered_json d;
    // Needs an active scene, as its name is read straight through the pointer.
    d["scene"] = SceneManager::GetActiveScene()->name();
    d["clock"] = Time::unscaledTime();
    d["gameTime"] = Time::time();
    d["frame"] = Time::frameCount();
    d["timeScale"] = Time::timeScale();
    d["objectCount"] = SceneManager::ObjectCount();
    auto& a = Automation::Get();
    d["activePanels"] = a.activePanels ? a.activePanels() : std::vector<std::string>{};
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (auto& line : Log::Recent(50)) log.push_back(line.text);
    d["log"] = std::move(log);
    // Runs last, so a provider registered as "scene", say, overrides the built-in field. An empty
    // provider gives null.
    for (auto& [key, provider] : Providers()) d[key] = provider ? provider() : nullptr;
    return d;
}

int HeadlessRunner::Run(const HeadlessOptions& options) {
    const int fps = options.fps > 0 ? options.fps : 60;
    const float dt = 1.0f / static_cast<float>(fps);
    float limit = options.seconds;
    // With a script the default limit of 0 ends the run once the last command is done; without
    // one, 60 s at 60 frames a second makes 3600 frames.
    if (limit < 0) limit = options.hasScript ? 0.0f : 60.0f;
    ScriptPlayer player(options.script);
    App& app = App::Get();
    long long frame = 0;
    // The virtual clock counts whole frames so long runs do not drift.
    auto now = [&] { return static_cast<float>(static_cast<double>(frame) / fps); };
    while (true) {
        // False means a failed command (3) or a scripted `quit` (0).
        if (!player.Tick(now())) return player.exitCode();
        if (app.stopRequested()) return 0;
        bool scriptOver = player.done();
        // Running out of time ends the run the way a player leaving does: the quit
        // handlers run, so the game saves what it saves on leaving.
        if (scriptOver && now() + 1e-6f >= limit) {
            app.Quit();
            break;
        }
        app.Frame(dt, false);
        ++frame;
        // Checked before the next tick, so a game that quit by itself returns 0 rather than
        // failing on a leftover command.
        if (app.stopRequested()) return 0;
    }
    return 0;
}

}  // namespace vex
