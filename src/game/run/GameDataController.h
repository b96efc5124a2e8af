#pragma once
// GameDataController: holds the four remote tuning values (GameData) for the whole run.
// It starts with the built-in defaults, survives scene loads (a second copy destroys
// itself), and at its start asks the remote tuning service for the "GameData" value and
// takes it over once the fetch has ended. The enemy spawner, the barriers, the tower
// controller and the extra gift read `instance->gameData` whenever they need a value.
//
// The fetch's completion only flips an atomic status that this component's routine polls
// once per frame on the main thread; the completion step (log, activate, ready flag) and
// the reading of the value run there.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/run/GameData.h"

namespace vex {
class RemoteFetchTask;
}

namespace vexgame {

class GameDataController : public vex::Component {
public:
    static inline GameDataController* instance = nullptr;
    static constexpr const char* kRemoteKey = "GameData";

    GameData gameData;

    // Set once the remote fetch has ended, successfully or not. Safe to read from any thread.
    bool ready() const { return ready_.load(std::memory_order_acquire); }

    // Registers {"GameData": pretty JSON of the current values} as the service's default and
    // starts a fetch with zero cache expiry (every start fetches); returns the fetch.
    std::shared_ptr<vex::RemoteFetchTask> InitializeRemoteConfig();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    vex::Routine LoadRemoteData();
    // Logs "Fail." or "Completed.", activates what was fetched and sets the ready flag.
    void CompleteFetch(const vex::RemoteFetchTask& task);
    // Takes over a "GameData" value, or keeps the current values and says why.
    void ApplyRemoteValue(const std::string& text);

    std::shared_ptr<vex::RemoteFetchTask> fetch_;
    std::atomic<bool> ready_{false};
};

}  // namespace vexgame
