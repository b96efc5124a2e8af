// The remote tuning document as a hostile server or a tampered cache would hand it over. The
// input goes two ways, each ending in the game's own reading of its "GameData" value (the
// tuning holder of the loading scene, on the headless virtual clock):
//   - as a fetched body: the service's document reader, then the holder takes the value;
//   - as the kept remote-config.json: the HTTP service reads it at start (no address is set,
//     so the fetch fails at once) and the holder takes the value from that.
// Either way loading must end within a few frames with the four values finite.
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/services/RemoteConfig.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/run/GameDataController.h"

namespace {

void ResetEngine() {
    vex::SceneManager::Reset();
    vex::Routines::Clear();
    vex::Invoker::Clear();
    vex::Tweens::KillAll();
    vex::App::Get().Reset();
    vex::Time::Reset();
    vex::Log::ClearCapture();
    vex::SceneManager::RegisterScene("Loading", [] {
        vex::GameObject::Create("GameDataController")->AddComponent<vexgame::GameDataController>();
    });
}

void Step(int frames) {
    for (int i = 0; i < frames; ++i) vex::App::Get().Frame(1.0f / 60.0f, false);
}

// True once the holder's last word is its own "REMOTE DATA LOADED" line (the value, which
// is logged too, and the parsers' reasons may quote the same words, but never last).
bool Loaded() {
    const std::vector<vex::LogLine> last = vex::Log::Recent(1);
    return !last.empty() && last[0].text == "REMOTE DATA LOADED";
}

// Runs frames until the holder has taken its value; the game's loading waits for exactly this.
void ExpectLoaded() {
    for (int i = 0; i < 10 && !Loaded(); ++i) Step(1);
    const vexgame::GameDataController* holder = vexgame::GameDataController::instance;
    if (!holder || !holder->ready() || !Loaded())
        vexfuzz::Violated("the tuning holder did not finish loading");
    const vexgame::GameData& d = holder->gameData;
    if (!std::isfinite(d.towerUpgradeMultiplier) || !std::isfinite(d.enemyHealthMultiplier) ||
        !std::isfinite(d.barrierMaxHealth))
        vexfuzz::Violated("a tuning value is not finite");
}

void AsFetchedBody(std::string_view body) {
    ResetEngine();
    auto service = std::make_unique<vex::ManualRemoteConfig>();
    vex::ManualRemoteConfig* remote = service.get();
    vex::RemoteConfig::Set(std::move(service));
    vex::SceneManager::LoadSceneNow(0);
    Step(1);  // the holder starts its fetch
    std::optional<vex::RemoteValues> document = vex::HttpRemoteConfig::ParseDocument(body);
    if (document)
        remote->CompleteFetch(std::move(*document));
    else
        remote->FailFetch();
    ExpectLoaded();
}

void AsKeptDocument(std::string_view text) {
    ResetEngine();
    {
        std::ofstream out(vex::DataDir::PathOf("remote-config.json"), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) vexfuzz::Violated("could not write the kept document into the scratch folder");
    }
    vex::HttpRemoteConfig::Options options;  // no address: the kept document is all there is
    vex::RemoteConfig::Set(std::make_unique<vex::HttpRemoteConfig>(options));
    vex::SceneManager::LoadSceneNow(0);
    ExpectLoaded();
}

}  // namespace

VEXFUZZ_TARGET(RemoteTuning) {
    vexfuzz::UseScratchDataDir();
    const std::string_view text = vexfuzz::Text(data, size);
    AsFetchedBody(text);
    AsKeptDocument(text);
    ResetEngine();
    vex::RemoteConfig::Set(nullptr);
    return 0;
}
