#pragma once
// CurrencyController: the player's wallet of coins (earned in battle, spent on towers) and
// gems (the premium currency), kept in the preference keys "CoinCount" and "GemCount". It
// shows both balances in every counter wired to it with a short counting animation, tells
// listeners after every change, reports every gain and spending to the achievements, and
// owns the battle's double-speed button and the coin value of the store's exchange packs.
//
// One wallet lives in the game scene; the pickups, towers, power-ups, store, achievements
// and panels reach it through `instance`. The balances are the target counts; the counters
// show a displayed count that reaches the target 0.5 s of real time after the last change.
// The wallet never refuses a change: spenders check the balance first (TryToBuy for coins).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace vex {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace vex

namespace vexgame {

class CurrencyController : public vex::Component {
public:
    // The live wallet; set at set-up, cleared when it goes.
    static inline CurrencyController* instance = nullptr;
    // Raised after every change of the coin (gem) balance; listeners read the target
    // counts. Static, so a listener may subscribe before the wallet has woken.
    static inline vex::Event<> CoinOperation;
    static inline vex::Event<> GemOperation;

    // The real balances: stored, and what purchases are checked against.
    int targetCoinCount = 0;
    int targetGemCount = 0;
    // Every counter showing a balance (wired in the scene).
    std::vector<vex::Ref<vex::Text>> coinCountTexts;
    std::vector<vex::Ref<vex::Text>> gemCountTexts;
    // The double-speed button's image, its two looks, and the sparkle shown (and spun)
    // only at double speed.
    vex::Ref<vex::Image> speedx2Button;
    vex::Sprite* x2ButtonPassiveSprite = nullptr;
    vex::Sprite* x2ButtonActiveSprite = nullptr;
    vex::Ref<vex::GameObject> speedx2ButtonSparkle;

    // Credits `value` coins (a negative value spends): the balance, the counting animation,
    // the stored key, CoinOperation, then the achievements; a spending (or 0) also plays
    // the coin sound.
    void AddCoin(int value);
    // Coins picked up on the battlefield: the same as AddCoin, but the stored key is written
    // with the next change that is stored, on a pause or quit, or a second later at the
    // latest (coins arrive many times a second). Prizes and spendings go through AddCoin.
    void AddPickedUpCoin(int value);
    // The same for gems.
    void AddGem(int value);
    // A gem prize: credits `value` gems at once (the balance, the stored key, GemOperation,
    // the achievements) while the counters keep showing the balance without it until
    // ReleaseHeldGems, when the flying gems that show the prize land. Stored first and
    // only shown afterwards, so a crash in between never takes the prize back.
    void AddGemHeld(int value);
    // Lets the counters count up to `value` gems credited earlier with AddGemHeld.
    void ReleaseHeldGems(int value);
    // Credits a gem prize that the flying gems show later: through the live wallet
    // (AddGemHeld), or straight into the stored balance when there is none.
    static void CreditGemPrize(int value);
    // Spends `prize` coins when the balance covers it (an equal balance buys); otherwise
    // returns false and changes nothing.
    bool TryToBuy(int prize);
    // Coins an exchange pack gives at the current wave: base max(50, (wave / 3) * 50),
    // times 5 for pack 1, times 10 for pack 2, the base for any other pack.
    int GetLevelCoinValueForExchangePack(int exchangePackIndex) const;
    // Rewrite every coin (gem) counter with the short form of the displayed count.
    void SetCoinCount();
    void SetGemCount();
    // The double-speed button: at time scale exactly 1 switches to 2 (active look, spinning
    // sparkle); at any other time scale back to 1 (passive look, sparkle hidden).
    void SpeedX2ButtonClick();
    // At game over: back to normal speed when the game runs faster than normal.
    void GameOverEvents();

    // What the counters show now (moves toward the target while counting).
    int displayedCoinCount() const { return coinCount; }
    int displayedGemCount() const { return gemCount; }
    // Gems credited by AddGemHeld that the counters do not show yet.
    int heldGemCount() const { return heldGems_; }

    // The sparkle's spin: degrees per second of real time, clockwise on screen.
    static constexpr float kSparkleSpeed = 200.0f;
    // Seconds of real time a counter takes to reach a new balance.
    static constexpr float kCountingDuration = 0.5f;

protected:
    void Awake() override;
    void OnDestroy() override;
    // The coins that wait for their moment are stored now.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void CreditCoin(int value, bool storeLater);
    // One currency's counting animation: the displayed count runs from `from` to the
    // target while the tween plays a fraction from 0 to 1.
    struct Counting {
        int from = 0;
        vex::Tween tween;
    };
    void StartCounting(bool gem);
    void ShowFraction(bool gem, float fraction);

    int coinCount = 0;
    int gemCount = 0;
    int heldGems_ = 0;
    Counting coinCounting_;
    Counting gemCounting_;
};

}  // namespace vexgame
