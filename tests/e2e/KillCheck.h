#pragma once
// What a killed autoplay run must leave behind, for the kill test and the soak: the save
// read back as the game would read it (every record parses, a record still in its journal
// key counts as written), checked against the save before the run and against what
// analytics.jsonl says was bought and earned: every tower-type and power-up level
// announced is saved, the wave record and the killed bosses never go back, and the gem
// balance holds every prize the saved progress shows as earned, less the levels bought.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/run/GameController.h"
#include "game/scenes/GameScene.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerUpgrades.h"
#include "support/EngineFixture.h"
#include "support/RunProcess.h"

extern char** environ;

namespace killcheck {

namespace fs = std::filesystem;
using nlohmann::json;

inline const std::string& Binary() {
    static const std::string bin = [] {
        const char* chosen = std::getenv("VEXMOOR_SOAK_BINARY");
        return std::string(chosen && *chosen ? chosen : VEXMOOR_BINARY);
    }();
    return bin;
}

// The gem price of every level of every tower type and power-up, as the game's own scene
// holds them: costs[id][L] is the price of reaching level L (L = 1: the unlock).
struct Prices {
    std::map<std::string, std::vector<int>> costs;

    static const Prices& Get() {
        static const Prices prices = Read();
        return prices;
    }
    // Gems spent going from level `from` (0: locked) to level `to`.
    int Spent(const std::string& id, int from, int to) const {
        auto it = costs.find(id);
        int sum = 0;
        for (int level = std::max(from + 1, 1); it != costs.end() && level <= to; ++level)
            if (level < static_cast<int>(it->second.size())) sum += it->second[static_cast<size_t>(level)];
        return sum;
    }

private:
    static Prices Read() {
        Prices p;
        const std::string folder = vextest::MakeTempDir("prices");
        const std::string savedDir = vex::DataDir::Get();
        vex::DataDir::Set(folder);
        vex::Prefs::Open(folder);
        vextest::ResetEngine();
        if (vex::SceneManager::BuildIndexOf(vexgame::kGameSceneName) < 0) vexgame::RegisterGameScene();
        vex::SceneManager::LoadSceneNow(vex::SceneManager::BuildIndexOf(vexgame::kGameSceneName));
        vex::App::Get().Frame(1.0f / 60.0f, false);
        if (vexgame::GameController* game = vexgame::GameController::instance) {
            for (const auto& ref : game->towerController->towerUpgrades) {
                vexgame::TowerUpgrades* type = ref.Get();
                std::vector<int>& c = p.costs[type->ID];
                c = {0, type->baseCost};
                for (const auto& row : type->upgrades) c.push_back(row.upgradeCost);
            }
            for (const auto& ref : game->powerUpController->powerUps) {
                vexgame::UpgradablePowerUp* panel = ref.Get();
                std::vector<int>& c = p.costs[panel->ID];
                c = {0, panel->baseCost};
                panel->isUnlocked = true;
                for (int level = 1; level <= panel->maxLevel; ++level) {
                    panel->level = level;
                    c.push_back(panel->NextPrice());
                }
            }
        }
        vextest::ResetEngine();
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir);
        fs::remove_all(folder);
        return p;
    }
};

// A save as the game would read it at its next start.
struct Save {
    json prefs = json::object();
    std::vector<std::string> unreadable;  // what does not read
    std::map<std::string, int> towerLevels;    // unlocked tower types by ID
    std::map<std::string, int> powerUpLevels;  // unlocked power-ups by ID
    int placedTowers = 0;

    int Int(const char* key, int fallback = 0) const {
        auto it = prefs.find(key);
        return it != prefs.end() && it->is_number_integer() ? it->get<int>() : fallback;
    }
};

inline Save ReadSave(const std::string& dir) {
    Save s;
    vextest::ProcessResult dump = vextest::RunProgram(Binary(), {"prefs", "dump", "--data-dir", dir});
    std::optional<json> prefs;
    if (dump.exitCode == 0) prefs = json::parse(dump.out, nullptr, false);
    if (!prefs || !prefs->is_object()) s.unreadable.push_back("prefs.sqlite (" + dump.err + ")");
    else s.prefs = *prefs;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            s.unreadable.push_back(entry.path().filename().string());

    const std::map<std::string, std::vector<std::string>> records = {
        {"TowerLevelDatas.json", {"activeTowerProperties", "towerLevelDataList"}},
        {"PowerUpDatas.json", {"allPowerUpDatas"}},
        {"BarrierDatas.json", {}},
        {"AchivementDatas.json", {}},
    };
    for (const auto& [name, lists] : records) {
        std::optional<std::string> text;
        if (auto journal = s.prefs.find("Journal." + name); journal != s.prefs.end() && journal->is_string()) {
            if (!journal->get<std::string>().empty()) text = journal->get<std::string>();
        } else if (fs::exists(fs::path(dir) / name)) {
            text = vextest::ReadWhole((fs::path(dir) / name).string());
        }
        if (!text) continue;
        json record = json::parse(*text, nullptr, false);
        bool ok = record.is_object();
        for (const std::string& list : lists) ok = ok && record.contains(list) && record[list].is_array();
        if (!ok) {
            s.unreadable.push_back(name);
            continue;
        }
        if (name == "TowerLevelDatas.json") {
            for (const json& t : record["towerLevelDataList"])
                if (t.contains("ID") && t["ID"].is_string() && t.contains("towerLevel") && t["towerLevel"].is_number_integer())
                    s.towerLevels[t["ID"].get<std::string>()] = t["towerLevel"].get<int>();
            s.placedTowers = static_cast<int>(record["activeTowerProperties"].size());
        } else if (name == "PowerUpDatas.json") {
            for (const json& p : record["allPowerUpDatas"])
                if (p.contains("ID") && p["ID"].is_string() && p.contains("powerUpLevel") && p["powerUpLevel"].is_number_integer())
                    s.powerUpLevels[p["ID"].get<std::string>()] = p["powerUpLevel"].get<int>();
        }
    }
    return s;
}

// What analytics.jsonl announced as bought and earned, read as it grows.
struct Announced {
    std::map<std::string, int> towerLevels;
    std::map<std::string, int> powerUpLevels;
    int waveRecord = 0;   // the highest wave record sent
    int bossesKilled = 0;  // the highest boss number sent
    std::uintmax_t offset = 0;

    void ReadNew(const std::string& dir) {
        const fs::path path = fs::path(dir) / "analytics.jsonl";
        if (!fs::exists(path)) return;
        if (fs::file_size(path) < offset) {
            // Moved aside when it grew large: the rest of the old file first.
            ReadFrom(fs::path(dir) / "analytics.1.jsonl", offset);
            offset = 0;
        }
        offset = ReadFrom(path, offset);
    }

private:
    // Reads the whole lines of `path` from byte `from` on; returns where it stopped.
    std::uintmax_t ReadFrom(const fs::path& path, std::uintmax_t from) {
        std::ifstream in(path);
        if (!in) return from;
        in.seekg(static_cast<std::streamoff>(from));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written is read next time
            from += line.size() + 1;
            json r = json::parse(line, nullptr, false);
            if (!r.is_object() || r.value("service", "") != "analytics" || r.value("kind", "") != "event") continue;
            const std::string name = r.value("name", "");
            const json params = r.value("params", json::object());
            const std::string item = params.value("item_name", "");
            const int level = params.value("level", 0);
            auto raise = [](std::map<std::string, int>& m, const std::string& id, int l) { m[id] = std::max(m[id], l); };
            if (name == "TowerUnlocked") raise(towerLevels, item, 1);
            else if (name == "TowerLevelUp") raise(towerLevels, item, level);
            else if (name == "PowerUpUnlocked") raise(powerUpLevels, item, 1);
            else if (name == "PowerUpLevelUp") raise(powerUpLevels, item, level);
            else if (name == "level_up") waveRecord = std::max(waveRecord, level);
            else if (name == "BossKilled") bossesKilled = std::max(bossesKilled, level);
        }
        return from;
    }
};

// The figures of a run of kills.
struct Tally {
    int kills = 0;
    int corruptFiles = 0;
    int lostPurchases = 0;
    int lostPrizes = 0;
    int gemChecks = 0;
    std::vector<std::string> notes;

    void Note(int& counter, const std::string& what) {
        ++counter;
        if (notes.size() < 50) notes.push_back("kill " + std::to_string(kills) + ": " + what);
    }
};

inline int RecordPrize(int wave) { return std::min(wave, 20); }

// Checks the save a kill left (`after`) against the one it started from and what analytics
// announced so far.
inline void Check(const Save& before, const Save& after, const Announced& said, Tally& t) {
    for (const std::string& what : after.unreadable) t.Note(t.corruptFiles, what + " does not read");

    auto levels = [&](const std::map<std::string, int>& saidLevels, const std::map<std::string, int>& saved,
                      const std::map<std::string, int>& earlier, const char* kind) {
        for (const auto& [id, level] : saidLevels) {
            auto it = saved.find(id);
            const int have = it == saved.end() ? 0 : it->second;
            if (have < level)
                t.Note(t.lostPurchases, std::string(kind) + " " + id + " bought at level " + std::to_string(level) +
                                            ", saved at " + std::to_string(have));
        }
        for (const auto& [id, level] : earlier) {
            auto it = saved.find(id);
            if (it == saved.end() || it->second < level)
                t.Note(t.lostPurchases, std::string(kind) + " " + id + " went back from level " + std::to_string(level));
        }
    };
    levels(said.towerLevels, after.towerLevels, before.towerLevels, "tower type");
    levels(said.powerUpLevels, after.powerUpLevels, before.powerUpLevels, "power-up");

    const int wrBefore = before.Int("WaveRecord"), wrAfter = after.Int("WaveRecord");
    const int kBefore = before.Int("KilledBossCount"), kAfter = after.Int("KilledBossCount");
    if (wrAfter < said.waveRecord)
        t.Note(t.lostPrizes, "wave record " + std::to_string(said.waveRecord) + " sent, " + std::to_string(wrAfter) + " saved");
    if (kAfter < said.bossesKilled)
        t.Note(t.lostPrizes, "boss " + std::to_string(said.bossesKilled) + " killed, " + std::to_string(kAfter) + " saved");
    if (wrAfter < wrBefore || kAfter < kBefore) {
        t.Note(t.lostPrizes, "the wave record or the killed bosses went back");
        return;
    }

    // The gem prizes the saved progress shows as earned since `before`.
    const int lrwBefore = before.Int("LastReachedWave"), lrwAfter = after.Int("LastReachedWave");
    const int pendingBefore = before.Int("BossKilled"), pendingAfter = after.Int("BossKilled");
    const int records = wrAfter - wrBefore - (kAfter - kBefore);
    long long prizes = 0;
    if (kAfter == kBefore) {
        if (records != lrwAfter - lrwBefore) {
            t.Note(t.lostPrizes, "the wave record moved by " + std::to_string(records) + " but the level's record by " +
                                     std::to_string(lrwAfter - lrwBefore));
            return;
        }
        for (int w = lrwBefore + 1; w <= lrwAfter; ++w) prizes += RecordPrize(w);
        if (pendingBefore == 1 && pendingAfter == 0) prizes += 50LL * kBefore;
    } else if (kAfter == kBefore + 1) {
        const int oldLevel = records - lrwAfter;  // records of the level that ended with the kill
        if (oldLevel < 0) {
            t.Note(t.lostPrizes, "a boss kill with fewer wave records than the new level shows");
            return;
        }
        for (int w = lrwBefore + 1; w <= lrwBefore + oldLevel; ++w) prizes += RecordPrize(w);
        for (int w = 1; w <= lrwAfter; ++w) prizes += RecordPrize(w);
        if (pendingBefore == 1) prizes += 50LL * kBefore;  // collected before the next wave
        if (pendingAfter == 0) prizes += 50LL * kAfter;
    } else {
        return;  // two boss levels in one run: too far apart to account for
    }
    long long spent = 0;
    const Prices& prices = Prices::Get();
    for (const auto& [id, level] : after.towerLevels) {
        auto it = before.towerLevels.find(id);
        spent += prices.Spent(id, it == before.towerLevels.end() ? 0 : it->second, level);
    }
    for (const auto& [id, level] : after.powerUpLevels) {
        auto it = before.powerUpLevels.find(id);
        spent += prices.Spent(id, it == before.powerUpLevels.end() ? 0 : it->second, level);
    }
    // Pickups only add gems, so this is a floor. A fresh folder starts with the first-run gem.
    const long long floor = before.Int("GemCount") + prizes - spent;
    ++t.gemChecks;
    if (after.Int("GemCount") < floor)
        t.Note(t.lostPrizes, "gems " + std::to_string(after.Int("GemCount")) + " below " + std::to_string(floor) +
                                 " (prizes " + std::to_string(prizes) + ", spent " + std::to_string(spent) + ")");
}

// How a run is stopped.
struct KillRun {
    std::string script;      // headless script (with its kill), or empty
    double outsideKill = 0;  // > 0: SIGKILL from outside after this many seconds of wall clock
    int seconds = 1800;
    int seed = 1;
};

// Runs the built-in player on `dir` until the kill; the exit status (128 + signal for a
// signal), or -1 when it could not start. A script kill exits 0 without the run's summary.
inline int RunUntilKilled(const std::string& dir, const KillRun& run, std::string* out = nullptr) {
    const std::string work = vextest::MakeTempDir("kill");
    std::vector<std::string> args = {Binary(),   "run",        "--headless", "--autoplay", "--data-dir", dir, "--seconds",
                                     std::to_string(run.seconds), "--seed", std::to_string(run.seed)};
    if (!run.script.empty()) {
        const std::string script = work + "/script.txt";
        std::ofstream(script) << run.script;
        args.push_back("--script");
        args.push_back(script);
    }
    const std::string outPath = work + "/out";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("VEXMOOR_QUIET=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int code = -1;
    if (posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
        if (run.outsideKill > 0) {
            // The moment of an outside kill is the wall clock's: a crash comes when it comes.
            std::this_thread::sleep_for(std::chrono::duration<double>(run.outsideKill));
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    if (out) *out = vextest::ReadWhole(outPath);
    fs::remove_all(work);
    return code;
}

}  // namespace killcheck
