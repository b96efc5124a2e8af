#include "game/run/GameDataController.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Json.h"
#include "engine/services/RemoteConfig.h"

namespace vexgame {

void GameDataController::Awake() {
    if (instance == nullptr) {
        instance = this;
        vex::SceneManager::DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
        vex::Destroy(gameObject());
    }
    gameData = GameData{};
}

void GameDataController::Start() {
    if (instance != this) return;  // a duplicate on its way out fetches nothing
    StartCoroutine(LoadRemoteData());
}

void GameDataController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::shared_ptr<vex::RemoteFetchTask> GameDataController::InitializeRemoteConfig() {
    vex::RemoteConfig& remote = vex::RemoteConfig::Get();
    remote.SetDefaults({{kRemoteKey, vex::Json::DumpPretty(nlohmann::ordered_json(gameData))}});
    return remote.FetchAsync(0);
}

vex::Routine GameDataController::LoadRemoteData() {
    // Only `this` is captured: g++ 12 mishandles lambdas holding shared pointers as temporaries
    // of a co_await expression (their copy is released twice).
    fetch_ = InitializeRemoteConfig();
    co_await vex::WaitUntil([this] { return fetch_->isDone(); });
    CompleteFetch(*fetch_);
    co_await vex::WaitUntil([this] { return ready(); });
    std::string text = vex::RemoteConfig::Get().GetString(kRemoteKey);
    vex::Log::Info(text);
    ApplyRemoteValue(text);
    vex::Log::Info("REMOTE DATA LOADED");
}

void GameDataController::CompleteFetch(const vex::RemoteFetchTask& task) {
    vex::Log::Info(task.succeeded() ? "Completed." : "Fail.");
    vex::RemoteConfig::Get().Activate();
    ready_.store(true, std::memory_order_release);
}

void GameDataController::ApplyRemoteValue(const std::string& text) {
    // A value that is not a complete record (garbled, or missing a field) keeps every
    // current value. Reading it field by field into the record used to zero the missing
    // ones, which left barriers without health and made upgrades free.
    std::string why;
    std::optional<GameData> parsed = GameData::FromJsonText(text, &why);
    if (!parsed) {
        vex::Log::Warning("Remote tuning \"GameData\" not used, keeping the current values: " + why);
        return;
    }
    // Each value outside its range keeps the one in force, with a line saying so.
    std::vector<std::string> refused;
    gameData = GameData::WithinRanges(*parsed, gameData, &refused);
    for (const std::string& reason : refused) vex::Log::Warning("Remote tuning \"GameData\": " + reason);
}

}  // namespace vexgame
