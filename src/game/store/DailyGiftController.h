#pragma once
// DailyGiftController: the daily gift on the store's free page. Its package is a timed
// package (PackageTimeChecker, one day) whose prize is not fixed: each opening deals the next
// entry of a shuffled gift deck ("1.5 Coin": that many times the store's coin amount, "3 Gem":
// that many gems), plays the opening (the package fades, the glow turns and flares, the
// prize text pops up) and pays the prize a second later. The deck is dealt in order and
// reshuffled only when used up; what remains is kept under "GiftList", entries joined by "-".
//
// Opening restarts the period, shortens the deck, counts the opened gift and stores the
// prize as owed, all as one; the second after, the owed prize is paid and cleared as one.
// A prize still owed when the game starts again (the program ended within that second) is
// paid when the store starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class PackageTimeChecker;
class StoreController;

class DailyGiftController : public vex::Component {
public:
    vex::Ref<StoreController> storeController;
    // The daily gift's timed package.
    vex::Ref<PackageTimeChecker> packageTimeChecker;
    // The package that shakes while a gift is ready and the store is open.
    vex::Ref<vex::Transform> packageTransform;
    // The countdown object.
    vex::Ref<vex::GameObject> timerImage;
    vex::Ref<vex::Button> packageCollectButton;
    // The package picture and its two looks, and the glow behind it.
    vex::Ref<vex::Image> packageImage;
    vex::Sprite* packagePassiveImage = nullptr;
    vex::Sprite* packageActiveImage = nullptr;
    vex::Ref<vex::Image> packageLightImage;
    // The gift deck (scene data) and what remains of it, as text and as a list.
    std::vector<std::string> originalGiftList;
    std::string activeGiftsString;
    std::vector<std::string> activeGiftList;
    vex::Ref<vex::Text> timerText;
    // The prize amount shown after opening.
    vex::Ref<vex::Text> prizeTextCoin;
    vex::Ref<vex::Text> prizeTextGem;
    // The reminder check has run in this scene.
    bool notifFlag = false;
    bool shakeFlag = false;

    // The package's trusted state is known.
    void StartEvents(bool isActive);
    // The countdown has ended.
    void PackageRefresh();
    // The collect button: restarts the period and opens the gift, stored as one.
    void CollectDailyGift();
    void OpenSelectedGiftPackage();
    // The collect button can be pressed.
    bool GetPackageState() const;
    void PackageShakeAnimations(bool active);
    std::string GetRandomGift();
    void RefreshGiftList();
    void SaveGiftList();
    void GetPackagePrize(const std::string& gift);

    // Pays a prize still owed from an opening, at once (stored as one); false when none.
    static bool PayOwedPrize();
    // What a gift entry pays, for a store coin amount: coins (true) or gems, and how many.
    struct Prize {
        bool isCoin = true;
        int amount = 0;
    };
    static Prize PrizeOf(const std::string& gift, int coinValue);
    // An entry the deck can hold: a number, one space, a label, no "-".
    static bool IsGiftEntry(const std::string& gift);

    static constexpr const char* kGiftListKey = "GiftList";
    // The prize of the last opening until it is paid: "Coin 75" or "Gem 2".
    static constexpr const char* kOwedPrizeKey = "DailyGiftOwedPrize";
    static constexpr float kPayDelay = 1.0f;
    static constexpr float kShakeDuration = 0.7f;
};

}  // namespace vexgame
