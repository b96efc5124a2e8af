// What the page's test (and a curious player's console) can ask the running game: where a
// named button shows and whether a tap there would press it now, whether it is paused, and
// the stored preferences as `vexmoor prefs dump` prints them. Asking changes nothing; a test taps the
// canvas itself, through the browser's own touch events, as a finger would.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/UiAutomation.h"

namespace {
std::string& Answer() {
    static std::string answer;
    return answer;
}
}  // namespace

extern "C" {

// {"found":false}, or {"found":true,"ready":..,"x":..,"y":..,"why":".."} with the button's
// visible centre in the game's screen pixels. The text lives until the next question.
EMSCRIPTEN_KEEPALIVE const char* vexmoor_web_locate(const char* name) {
    nlohmann::json out = nlohmann::json::object();
    const vex::GameObject* go = name ? vex::GameObject::Find(name) : nullptr;
    out["found"] = go != nullptr;
    if (go) {
        const vex::UiAutomation::Check check = vex::UiAutomation::Inspect(go);
        out["ready"] = check.ready();
        out["x"] = check.point.x;
        out["y"] = check.point.y;
        out["why"] = check.why;
    }
    Answer() = out.dump();
    return Answer().c_str();
}

// The game's own state as the page's life changes it: {"paused":..,"stopping":..}.
EMSCRIPTEN_KEEPALIVE const char* vexmoor_web_state() {
    const vex::App& app = vex::App::Get();
    nlohmann::json out = {{"paused", app.paused()}, {"stopping", app.stopRequested()}};
    Answer() = out.dump();
    return Answer().c_str();
}

// The stored preference keys as one JSON object.
EMSCRIPTEN_KEEPALIVE const char* vexmoor_web_prefs() {
    Answer() = vex::Prefs::Dump().dump();
    return Answer().c_str();
}

}
