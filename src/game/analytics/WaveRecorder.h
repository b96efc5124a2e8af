#pragma once
// WaveRecorder: writes one line of figures at the end of every wave of a run, for the balance
// report (`vexmoor balance`). Started by `vexmoor run --record-waves`, it lives across scene
// loads and appends to `waves.jsonl` in the data folder: one JSON object a line, written as
// soon as the wave is cleared or lost, so a run cut short keeps every finished wave.
//
// A line covers the time since the previous one (the building before the wave and the fight):
// the wave (boss level, wave in the level, wave of the whole run, boss or not, cleared or lost),
// what came (enemies and their total health), what stood against it (towers, their levels,
// their damage per second), the coins earned and spent, the balances at the end, the hearts
// lost, the power-ups fired and the seconds the fight took.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vexgame {

class CurrencyController;
class GameController;

class WaveRecorder : public vex::Component {
public:
    static constexpr const char* kFileName = "waves.jsonl";

    // Starts recording for this run into the data folder's waves.jsonl. Idempotent.
    static void Begin();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Rebase(GameController* game);
    void StartWave(GameController* game);
    void EndWave(GameController* game, bool lost);
    void OnCoins();
    void Append(const nlohmann::ordered_json& line);

    std::string path_;
    GameController* game_ = nullptr;
    CurrencyController* wallet_ = nullptr;
    bool inWave_ = false;
    bool bossWave_ = false;
    int coinsSeen_ = 0;
    int heartsSeen_ = 0;
    // Since the previous line.
    long long coinsEarned_ = 0;
    long long coinsSpent_ = 0;
    int heartsLost_ = 0;
    int powerUpsUsed_ = 0;
    float waveStart_ = 0;
    nlohmann::ordered_json current_;
    vex::Connection coins_, powerUps_;
};

}  // namespace vexgame
