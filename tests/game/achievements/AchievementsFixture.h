/*
 * Sets up a real controller, wallet and rows for each test and puts the engine's global state back
 * afterwards. SetUp points the data folder and preferences at a temporary directory and swaps in
 * recording services. A test may then write a record file, and calls Build, which assembles the
 * scene and runs one frame so that the controller can read that record. From there tests report
 * progress through the controller and use the small readers to see what the rows, badges, wallet
 * and file show. TearDown takes the scene down before it restores the services and the folder.
 */
#pragma once
// The achievements' tests: preferences and records in a temporary data folder, recording
// haptics and analytics, and a small awards panel: the shared sprite map, the wallet, a
// closed panel whose list holds rows made from a table of contents, the AWARDS tab with
// its two badges, and the controller with the rows in the table's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/achievements/AchivementList.h"
#include "game/achievements/Achivement.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/scenes/AchievementsBuilder.h"
#include "game/ui/SpriteMap.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class AchievementsTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        // The raw pointer is taken before the move because Set takes over ownership; it is good
        // only until TearDown installs another service.
        auto haptics = std::make_unique<vex::RecordingHaptics>();
        haptics_ = haptics.get();
        vex::Haptics::Set(std::move(haptics));
        auto analytics = std::make_unique<vex::RecordingAnalytics>();
        analytics_ = analytics.get();
        vex::Analytics::Set(std::move(analytics));
    }
    void TearDown() override {
        // The scene goes first, while the preferences and the temporary folder are still open; the
        // check below needs the controller already destroyed.
        EngineTest::TearDown();
        EXPECT_EQ(AchivementController::instance, nullptr) << "the controller clears its instance when it goes";
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        vex::Analytics::Set(std::make_unique<vex::LocalAnalytics>());
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    // The rows most tests use: a three-level kill row, a two-level wave row, a gem row, a
    // power-up row, a coin-spending row and one of a kind the game does not know.
    static std::vector<AchievementRowContent> Rows() {
        // Tests pick rows by index, as in Rows()[2] for Gems, so the order matters. Limits are
        // running totals, not amounts per level: Hunter's second level is reached at 10 kills in
        // all, not at 5 + 10. Limits and prizes run in parallel, one of each per level.
        return {
            {"Hunter", "KillEnemy", "ui_icon_trophy", {"Hunter", "Slayer", "Reaper"}, "Defeat * enemies", {5, 10, 20}, {2, 4, 8}},
            {"Waves", "WaveComplete", "ui_icon_trophy", {"Sentry", "Captain"}, "Complete * waves", {3, 6}, {1, 3}},
            {"Gems", "CollectGem", "ui_icon_gem", {"Shiny"}, "Collect * gems", {10, 1000}, {5, 5}},
            {"Powers", "UsePowerUp", "ui_icon_trophy", {"Adept", "Archmage"}, "Use power-ups * times", {4, 8}, {1, 1}},
            {"Spender", "SpendCoin", "ui_icon_coin", {"Shopper", "Tycoon"}, "Spend * coins", {50, 500}, {2, 2}},
            {"Odd", "NoSuchKind", "ui_icon_trophy", {"Odd"}, "Do * odd things", {1}, {1}},
        };
    }

    // Builds the panel (closed) and runs the first frame, when the controller sets up.
    void Build(const std::vector<AchievementRowContent>& rows = Rows(), int gems = 0) {
        // Both balances are stored before the wallet exists, so that it can start from them. The
        // 1000 coins let a test make a purchase without earning first.
        vex::Prefs::SetInt(Constants::gemCount, gems);
        vex::Prefs::SetInt(Constants::coinCount, 1000);
        {
            // The scope ends before Step, so the rows, the badges and the observer list are all in
            // place before the first frame runs.
            vex::ConstructionScope scope;
            SpriteMap::Create(nullptr);
            wallet_ = vex::GameObject::Create("Wallet")->AddComponent<CurrencyController>();
            vex::RectTransform* root = vex::RectTransform::Create("UICanvas", nullptr);
            panel_ = vex::RectTransform::Create("AchievementPanel", root->transform())->gameObject();
            vex::RectTransform* list = vex::RectTransform::Create("Content", panel_->transform());
            list->gameObject()->AddComponent<AchivementList>();
            list_ = list->transform();
            vex::RectTransform* tab = vex::RectTransform::Create("TabButton2", root->transform());
            controller_ = vex::GameObject::Create("AchivementController")->AddComponent<AchivementController>();
            // The order of observers is the order of the saved record and of the dump, whatever
            // the rows' order on screen later becomes.
            for (const AchievementRowContent& row : rows) controller_->observers.push_back(BuildAchievementRow(list_, row));
            BuildAchievementBadges(controller_, tab->transform());
            // Closed on purpose: rows that become ready move to the top of the list only while the
            // panel is closed.
            panel_->SetActive(false);
        }
        Step();
    }

    Achivement* Row(const std::string& id) const {
        // Empty references are skipped, and an ID that is not in the table gives nullptr.
        for (const vex::Ref<Achivement>& r : controller_->observers)
            if (r && r->ID == id) return r.Get();
        return nullptr;
    }
    static std::string TextOf(const vex::Ref<vex::Text>& t) { return t ? t->text() : "<none>"; }
    static bool Lit(const Achivement* row, int star) {
        // A star counts as lit when it shows the row's own star sprite; the child at this index
        // must exist and carry an Image.
        vex::Image* image = row->stars->GetChild(star)->gameObject()->GetComponent<vex::Image>();
        return image->sprite() == row->starSprite;
    }
    static int LitStars(const Achivement* row) {
        int lit = 0;
        for (int i = 0; i < row->stars->childCount(); ++i) lit += Lit(row, i) ? 1 : 0;
        return lit;
    }
    vex::Image* ButtonImage(const Achivement* row) const { return row->collectButton->GetComponent<vex::Image>(); }
    bool BadgeShown() const { return controller_->notifyObject->activeSelf(); }
    bool CountBadgeShown() const { return controller_->notifyObjectWithCount->activeSelf(); }
    std::string CountBadgeText() const {
        return controller_->notifyObjectWithCount->GetComponentInChildren<vex::Text>(true)->text();
    }
    // Reads the wallet's target count in memory; a test about the stored balance has to ask the
    // preferences instead.
    int Gems() const { return wallet_->targetGemCount; }

    std::string RecordPath() const { return dir_ / "AchivementDatas.json"; }
    bool RecordExists() const { return std::filesystem::exists(RecordPath()); }
    // A missing file and an empty one both read as "", which the claim test uses to show that
    // nothing has been written yet.
    std::string ReadRecord() const {
        std::ifstream in(RecordPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
    // the text is on disk before a following Build reads it.
    void WriteRecord(const std::string& text) const { std::ofstream(RecordPath()) << text; }

    // As a member it outlives TearDown, so the folder still exists while the preferences are
    // closed.
    vex::test::TempDir dir_;
    std::string savedDir_;
    // None of these pointers own anything: the services belong to their registries and the rest to
    // the scene, and a second Build replaces the scene ones.
    vex::RecordingHaptics* haptics_ = nullptr;
    vex::RecordingAnalytics* analytics_ = nullptr;
    CurrencyController* wallet_ = nullptr;
    AchivementController* controller_ = nullptr;
    vex::GameObject* panel_ = nullptr;
    vex::Transform* list_ = nullptr;
};

}  // namespace vexgame::test
