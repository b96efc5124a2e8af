#pragma once
// Listens to chosen report subjects of an achievement controller and writes every report to
// the log as "Achievement report: WaveComplete(1)", so a test sees the reports in order among
// its collaborators' own log lines. Keep it alive as long as the controller may report.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/achievements/AchivementController.h"
#include "game/achievements/Observer.h"

namespace vextest {

class AchievementReports {
public:
    static constexpr const char* kPrefix = "Achievement report: ";

    // Listens to the subjects named like the controller's operations ("KillEnemy", ...).
    void Listen(vexgame::AchivementController* controller, const std::vector<std::string>& operations) {
        if (!controller) return;
        for (const std::string& name : operations) {
            vexgame::Subject* subject = SubjectNamed(*controller, name);
            if (!subject) {
                ADD_FAILURE() << "no report subject " << name;
                continue;
            }
            listeners_.push_back(std::make_unique<Listener>(name));
            subject->AddObserver(listeners_.back().get());
        }
    }

private:
    struct Listener : vexgame::Observer {
        explicit Listener(std::string n) : name(std::move(n)) {}
        void OnNotify(float value, bool incremental) override {
            vex::Log::Info(std::string(kPrefix) + name + "(" + std::to_string(static_cast<int>(value)) + ")" +
                           (incremental ? "" : " replacing"));
        }
        std::string name;
    };

    static vexgame::Subject* SubjectNamed(vexgame::AchivementController& c, const std::string& name) {
        if (name == "WaveComplete") return &c.waveCompleteSubject;
        if (name == "KillTheBoss") return &c.killTheBossSubject;
        if (name == "KillEnemy") return &c.killEnemySubject;
        if (name == "BuyTower") return &c.buyTowerSubject;
        if (name == "SellTower") return &c.sellTowerSubject;
        if (name == "CollectCoin") return &c.collectCoinSubject;
        if (name == "CollectGem") return &c.collectGemSubject;
        if (name == "SpendCoin") return &c.spendCoinSubject;
        if (name == "SpendGem") return &c.spendGemSubject;
        if (name == "UpgradeTower") return &c.upgradeTowerSubject;
        if (name == "UpgradePowerUp") return &c.upgradePowerUpSubject;
        if (name == "UseMeteorPowerUp") return &c.useMeteorPowerUpSubject;
        if (name == "UseArrowRainPowerUp") return &c.useArrowRainPowerUpSubject;
        if (name == "UseLightningPowerUp") return &c.useLightningPowerUpSubject;
        if (name == "UseTowerBoostPowerUp") return &c.useTowerBoostPowerUpSubject;
        return nullptr;
    }

    std::vector<std::unique_ptr<Listener>> listeners_;
};

}  // namespace vextest
