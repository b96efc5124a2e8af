/*
 * Fills the store panel of an existing canvas with three tabbed pages (coins for gems, gem packs,
 * free packages) and hands the store controller the widgets it works with. Control starts in
 * BuildStore, which finds the panel's body, lays out the tabs, and has one builder fill each page.
 * The builders put buttons, texts and packages into the controller's lists in index order, so
 * position i in a list stands for pack i. The free page is driven by a JSON content file, and a
 * package missing there gets no card. Click handlers hold a weak-style vex::Ref and test it before
 * use.
 */
#include "game/scenes/StoreBuilder.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneKit.h"
#include "game/store/DailyGiftController.h"
#include "game/store/InAppPurchaseController.h"
#include "game/store/InAppSystem.h"
#include "game/store/PackageTimeChecker.h"
#include "game/store/PackageTimer.h"
#include "game/store/StoreController.h"
#include "game/store/TimeChecker.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddIcon;
using scenekit::AddImage;
using scenekit::MakeRect;
using scenekit::MakeStretched;
using scenekit::MakeText;

// Both paths are looked up from the canvas with Find, so renaming an object along them in the tab
// bar breaks the link. Without the body no store is built; without the entry tab only its two
// badges are left out.
constexpr const char* kBodyPath = "TabBar/TabPanels/StorePanel/Body";
constexpr const char* kEntryTabPath = "TabBar/Bar/TabButtons/TabButton3";
constexpr const char* kFreeContentName = "content/FreePackages";

// Cream is the default for captions on buttons and covers, gold marks countdowns and the daily
// gift's prizes, and ink is for text written straight on a card.
constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};

// What a store tab shows. The position in kStoreTabs is also the index given to OpenStorePanelTab,
// so the entries must stay in the order in which BuildStore makes the pages.
struct StoreTabLook {
    const char* caption;
    const char* icon;
};
constexpr StoreTabLook kStoreTabs[] = {{"COINS", "ui_icon_coin"}, {"GEMS", "ui_icon_gem"}, {"FREE", "ui_gift"}};
// Must match the number of entries in kStoreTabs, because the tab loop indexes that array up to
// this count. The free tab is also found as the last child, at kStoreTabCount - 1, so a tab added
// after it would take over its badges.
constexpr int kStoreTabCount = 3;
// The index runs into the sprite names as well: three packs need store_coin_pile_0 to
// store_coin_pile_2, and GemCostOf must know each index.
constexpr int kExchangePacks = 3;
constexpr int kGemPacks = 6;
// The gems each gem pack holds, as its card shows it.
constexpr const char* kGemAmounts[kGemPacks] = {"100", "500", "1000", "2500", "5000", "15000"};
// Indexed by pack like kGemAmounts, two neighbouring packs sharing a picture: packs 2 and 3 (1000
// and 2500 gems) both show store_gem_pile_1.
constexpr const char* kGemPiles[kGemPacks] = {"store_gem_pile_0", "store_gem_pile_0", "store_gem_pile_1",
                                              "store_gem_pile_1", "store_gem_pile_2", "store_gem_pile_2"};

// The common lettering for buttons, badges and covers: centred, bold and with a dark edge. Text on
// a card's own ground goes through Ink instead, which leaves anchor and style to MakeText's
// defaults.
vex::Text* Caption(const std::string& name, Transform* parent, std::string content, int size, Vector2 position,
                   Vector2 box, Color color = kCream) {
    return MakeText(name, parent, std::move(content), size, position, box, color, true, vex::TextAnchor::MiddleCenter,
                    vex::FontStyle::Bold, 3.0f);
}

// Ink on the parchment: no dark edge.
vex::Text* Ink(const std::string& name, Transform* parent, std::string content, int size, Vector2 position, Vector2 box) {
    return MakeText(name, parent, std::move(content), size, position, box, kInk, false);
}

// The position counts from the parent's centre. The caller adds caption and icon as children of
// the button and connects the click, so a button fresh from here does nothing when pressed.
vex::Button* MakeButton(const std::string& name, Transform* parent, const char* sprite, Vector2 position, Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, size);
    AddImage(rt, sprite, Color::White(), true);
    return rt->gameObject()->AddComponent<vex::Button>();
}

// A badge on a tab's top-right corner; the counting one carries its number.
vex::GameObject* MakeBadge(const std::string& name, Transform* tab, bool withCount, Vector2 position) {
    // Anchored to the top-right corner, so negative offsets move the badge inward: {-34, -30} is
    // 34 left and 30 down from the corner.
    RectTransform* badge = MakeRect(name, tab, {1, 1}, position, {72, 72});
    AddImage(badge, "ui_badge");
    Caption(withCount ? "Count" : "Mark", badge->transform(), withCount ? "2" : "!", withCount ? 38 : 42, {0, 1}, {72, 60},
            Color::White());
    // Badges start hidden, and the "2" and "!" are only what they hold when made. The controller
    // gets the object, not the text, so the child names "Count" and "Mark" are the way to the
    // label.
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

// A page is switched off before anything is put in it, and nothing in these builders switches it
// on again; showing one is left to the store controller.
RectTransform* MakePage(const std::string& name, Transform* pages) {
    RectTransform* page = MakeStretched(name, pages);
    page->gameObject()->SetActive(false);
    return page;
}

// Page 0: three cards, each a coin pile, its coins and the gem price on its button.
void BuildExchangePage(StoreController* store, Transform* page) {
    constexpr Vector2 kCard{300, 440};
    for (int i = 0; i < kExchangePacks; ++i) {
        // Centres the row on the middle card: i = 0, 1, 2 gives x = -320, 0, 320, which leaves 20
        // between cards 300 wide.
        const float x = (static_cast<float>(i) - 1.0f) * 320.0f;
        RectTransform* card = MakeRect("ExchangePack" + std::to_string(i), page, {0.5f, 0.5f}, {x, 0}, kCard);
        AddImage(card, "store_card");
        Transform* c = card->transform();
        AddIcon("Pile", c, ("store_coin_pile_" + std::to_string(i)).c_str(), {0, 110}, {220, 190});
        vex::Text* coins = Ink("Coins", c, "50", 48, {22, -24}, {220, 64});
        // The icon is a child of the amount text, so it moves, scales and hides together with it.
        AddIcon("CoinIcon", coins->transform(), "ui_icon_coin", {-92, 0}, {52, 52});
        vex::Button* button = MakeButton("GemExchange" + std::to_string(i), c, "ui_btn_green", {0, -142}, {250, 106});
        Transform* b = button->transform();
        // The gem price is read once, while the card is built; the caption does not follow a later
        // change of the cost.
        Caption("Caption", b, std::to_string(StoreController::GemCostOf(i)), 44, {22, 4}, {160, 70});
        AddIcon("GemIcon", b, "ui_icon_gem", {-58, 4}, {56, 56});
        // The two lists grow side by side, so prize text i and button i belong to the same pack.
        // No click is connected here: the controller receives the buttons and their texts only.
        store->gemExchangePrizes.push_back(coins);
        store->gemExhangeButtons.push_back(button);
    }
}

// Page 1: six gem packs in two rows of three; each button shows the pack's price.
void BuildGemPage(StoreController* store, Transform* page) {
    constexpr Vector2 kCard{300, 214};
    for (int i = 0; i < kGemPacks; ++i) {
        // Column from i % 3, row from i < 3. Pack 4 gives column 1 and the lower row, so it sits
        // at {0, -112}; the rows are 224 apart, which leaves 10 between cards 214 high.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 320.0f;
        const float y = i < 3 ? 112.0f : -112.0f;
        RectTransform* card = MakeRect("GemPack" + std::to_string(i), page, {0.5f, 0.5f}, {x, y}, kCard);
        AddImage(card, "store_card");
        Transform* c = card->transform();
        AddIcon("Pile", c, kGemPiles[i], {-80, 44}, {124, 108});
        Ink("Gems", c, kGemAmounts[i], 44, {62, 44}, {160, 60});
        vex::Button* button = MakeButton("BuyGemPack" + std::to_string(i), c, "ui_btn_purple", {0, -60}, {262, 80});
        // Reads "BUY" until a price is written through itemPrizes, so a pack without a known price
        // still has a sensible label.
        vex::Text* price = Caption("Price", button->transform(), "BUY", 34, {0, 3}, {250, 60});
        vex::Ref<StoreController> owner = store;
        // The handler copies the reference and the pack index, since both must outlive this loop.
        // When Get() yields null the click does nothing.
        button->onClick.Connect([owner, i] {
            if (StoreController* s = owner.Get()) s->BuyGemPack(i);
        });
        // Appended in pack order, so that index i here is the i that the click passes to
        // BuyGemPack.
        store->buyButtons.push_back(button);
        store->itemPrizes.push_back(price);
    }
}

// The free page's cards: two rows of three, the daily gift taking two places.
constexpr Vector2 kCard{300, 206};
// The daily card is 630 wide and centred at -160, so it spans -475 to 155; the video card, 300
// wide at 315, starts at 165. That leaves a gap of 10. A change to either width or slot has to
// keep them apart.
constexpr Vector2 kDailySlot{-160, 106};
constexpr Vector2 kVideoSlot{315, 106};

// What the free page's packages are, from the content file.
struct TimedPackageContent {
    // Names the package's card object and is also handed to the package as its prefs key, so
    // changing a key in the content file makes the package look for its state under another name.
    std::string key;
    int seconds = 86400;
    bool isCoin = true;
    int value = 0;
};
// Starts out with defaults that stand when a section is absent. They do not bring a card by
// themselves: the daily gift needs a deck with at least one entry, and the hourglass needs
// hasGameTime.
struct FreePackagesContent {
    std::vector<TimedPackageContent> timed;
    TimedPackageContent daily{"DailyGift", 86400, true, 0};
    std::vector<std::string> deck;
    TimedPackageContent gameTime{"TimerPackage", 900, true, 30};
    bool hasGameTime = false;
};

// Reads one package entry and throws when it is unusable. The key and seconds are required, while
// isCoin falls back to true and value to 0. LoadFreePackages catches what is thrown.
TimedPackageContent ReadPackage(const nlohmann::ordered_json& entry) {
    TimedPackageContent p;
    p.key = entry.at("key").get<std::string>();
    // Keeps the period between one second and 366 days: 0 or a negative number becomes 1, and
    // anything above 31622400 becomes 31622400. A period of zero can therefore not reach a
    // package.
    p.seconds = std::clamp(entry.at("seconds").get<int>(), 1, 366 * 86400);
    p.isCoin = entry.value("isCoin", true);
    p.value = std::clamp(entry.value("value", 0), 0, 1000000);
    // An empty key is refused because it would leave the card without a name and the package
    // without a prefs key of its own.
    if (p.key.empty()) throw std::runtime_error("a package needs a key");
    return p;
}

// Reads the content file without ever failing the build: whatever goes wrong is logged, and the
// caller receives what had been read up to then.
FreePackagesContent LoadFreePackages() {
    FreePackagesContent content;
    std::optional<std::string> text = vex::Resources::LoadText(kFreeContentName);
    std::string error;
    std::optional<nlohmann::ordered_json> json = text ? vex::Json::Parse(*text, &error) : std::nullopt;
    // Covers three cases: no such asset, text that does not parse, and valid JSON that is not an
    // object. Only a parse can leave a message in error, so the bracketed part is dropped when it
    // is empty.
    if (!json || !json->is_object()) {
        vex::Log::Warning(std::string("Store: ") + kFreeContentName + " cannot be read" + (error.empty() ? "" : " (" + error + ")"));
        return content;
    }
    // One try block spans all three sections, so a bad entry ends the reading. If the second timed
    // package throws, the first one stays, but the daily gift and the game-time package are not
    // read. A section that is absent or of the wrong type is skipped without a throw.
    try {
        if (auto it = json->find("timedPackages"); it != json->end() && it->is_array())
            for (const nlohmann::ordered_json& entry : *it) content.timed.push_back(ReadPackage(entry));
        if (auto it = json->find("dailyGift"); it != json->end() && it->is_object()) {
            content.daily = ReadPackage(*it);
            for (const nlohmann::ordered_json& gift : it->at("deck")) {
                const std::string entry = gift.get<std::string>();
                // A gift with the wrong format costs only itself, and the rest of the deck is
                // kept. A gift that is not a string at all throws, as does a dailyGift without a
                // deck, and the reading ends there.
                if (DailyGiftController::IsGiftEntry(entry)) content.deck.push_back(entry);
                else vex::Log::Warning("Store: the gift \"" + entry + "\" is not a number, a space and a label");
            }
        }
        if (auto it = json->find("gameTimePackage"); it != json->end() && it->is_object()) {
            content.gameTime = ReadPackage(*it);
            // Set only after ReadPackage has returned, so a malformed entry leaves it false and no
            // hourglass is built from the defaults.
            content.hasGameTime = true;
        }
    } catch (const std::exception& e) {
        vex::Log::Warning(std::string("Store: ") + kFreeContentName + " is malformed (" + e.what() + ")");
    }
    return content;
}

// A card's collect button with its caption, unusable (and its caption passive) at first.
vex::Button* MakeCollectButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                               const char* label, vex::Text** caption) {
    vex::Button* button = MakeButton(name, parent, "ui_btn_green", position, size);
    // Off until the package that owns the button finds its reward ready; otherwise a press could
    // come before the package has worked out its state.
    button->SetInteractable(false);
    // SpriteMap may not be there yet. A fixed grey then takes the place of its passive colour, and
    // the caption's shadow keeps the colour it was made with.
    const Color passive = SpriteMap::instance ? SpriteMap::instance->passiveTextColor : Color{0.78f, 0.78f, 0.82f, 1};
    *caption = Caption("Caption", button->transform(), label, 30, {0, 3}, {size.x - 20, size.y - 10}, passive);
    if (SpriteMap::instance)
        if (auto* shadow = (*caption)->GetComponent<vex::Shadow>()) shadow->SetEffectColor(SpriteMap::instance->shadowColor);
    return button;
}

// The countdown: its frame, and the text over it (the text stays when the frame goes).
vex::Text* MakeCountdown(Transform* parent, Vector2 position, float width, vex::GameObject** frame) {
    RectTransform* f = MakeRect("TimerFrame", parent, {0.5f, 0.5f}, position, {width, 46});
    AddImage(f, "store_timer_frame");
    *frame = f->gameObject();
    // The text hangs from the parent rather than from the frame, because the caller hides the
    // frame as a whole object and would take a child text with it.
    return Caption("Time", parent, "--:--:--", 28, position + Vector2{0, 1}, {width, 40}, kGold);
}

// The cover of a package that waits for the trusted time.
vex::GameObject* MakeNoConnection(Transform* card) {
    RectTransform* cover = MakeStretched("NoConnection", card, {6, 6}, {-6, -6});
    AddImage(cover, "store_no_connection", Color::White(), true);
    AddIcon("Signal", cover->transform(), "store_no_signal", {0, 22}, {84, 84});
    Caption("Caption", cover->transform(), "NO CONNECTION", 26, {0, -52}, {280, 40});
    // Unlike the badges, the cover is left active, so a package starts covered and stays so until
    // its noConnectionObject is switched off.
    return cover->gameObject();
}

// A package's own badge on its card's top-right corner (`inset` in from the corner).
constexpr float kCardBadgeInset = 4.0f;

// The inset pushes the badge equally left and down from the corner: the small cards use 4, the
// daily gift asks for 18.
vex::GameObject* MakeCardBadge(Transform* card, float inset = kCardBadgeInset) {
    RectTransform* badge = MakeRect("Badge", card, {1, 1}, {-inset, -inset}, {56, 56});
    AddImage(badge, "ui_badge");
    Caption("Mark", badge->transform(), "!", 34, {0, 1}, {56, 48}, Color::White());
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

// A small package card: its picture, title, prize, countdown and collect button.
struct SmallCard {
    // The pointers let the caller wire the parts to its own kind of package. They belong to the
    // scene; the struct only carries them out of BuildSmallCard.
    Transform* card = nullptr;
    vex::Text* prize = nullptr;
    vex::Text* time = nullptr;
    vex::GameObject* frame = nullptr;
    vex::Button* collect = nullptr;
    vex::Text* caption = nullptr;
};

// Lays out what the trusted-clock and the game-time packages have in common and connects nothing.
// The key names both card and button: "TimerPackage" gives a button called "CollectTimerPackage".
SmallCard BuildSmallCard(Transform* page, const TimedPackageContent& content, Vector2 position, Vector2 size,
                         const char* picture, const char* title) {
    SmallCard out;
    RectTransform* card = MakeRect(content.key, page, {0.5f, 0.5f}, position, size);
    AddImage(card, "store_card");
    out.card = card->transform();
    AddIcon("Icon", out.card, picture, {-96, 44}, {86, 86});
    Ink("Title", out.card, title, 26, {34, 70}, {180, 40});
    out.prize = Ink("Amount", out.card, std::to_string(content.value), 34, {62, 30}, {120, 44});
    AddIcon("PrizeIcon", out.prize->transform(), content.isCoin ? "ui_icon_coin" : "ui_icon_gem", {-70, 0}, {40, 40});
    out.time = MakeCountdown(out.card, {0, -18}, 250, &out.frame);
    out.collect = MakeCollectButton("Collect" + content.key, out.card, {0, -70}, {250, 58}, "COLLECT", &out.caption);
    return out;
}

// The trusted-clock package on a card: its key, period, countdown, button, badge and cover.
PackageTimeChecker* AddTimeChecker(StoreController* store, Transform* card, const TimedPackageContent& content,
                                   vex::Text* time, vex::GameObject* frame, vex::Button* collect, vex::Text* caption,
                                   float badgeInset) {
    // The package sits on the card itself and gets its badge and cover here. Its prize is left to
    // the caller: BuildTimedPackage sets isCoin and value, while the daily gift hands its
    // controller a deck instead.
    auto* package = card->gameObject()->AddComponent<PackageTimeChecker>();
    package->storeController = store;
    package->packagePrefsKey = content.key;
    package->maxSeconds = content.seconds;
    package->collectButton = collect;
    package->collectText = caption;
    package->timeText = time;
    package->timerObject = frame;
    package->notifyObject = MakeCardBadge(card, badgeInset);
    package->noConnectionObject = MakeNoConnection(card);
    return package;
}

// A timed package's card: a small card whose package follows the trusted clock.
PackageTimeChecker* BuildTimedPackage(StoreController* store, Transform* page, const TimedPackageContent& content,
                                      Vector2 position, Vector2 size, const char* picture, const char* title,
                                      vex::Text** prizeText) {
    const SmallCard card = BuildSmallCard(page, content, position, size, picture, title);
    *prizeText = card.prize;
    PackageTimeChecker* package =
        AddTimeChecker(store, card.card, content, card.time, card.frame, card.collect, card.caption, kCardBadgeInset);
    package->isCoin = content.isCoin;
    package->value = content.value;
    // A click goes straight to this package's CollectReward. The daily gift shares AddTimeChecker
    // but connects its button to its own controller, so the connection must stay out of the shared
    // part.
    vex::Ref<PackageTimeChecker> ref = package;
    card.collect->onClick.Connect([ref] {
        if (PackageTimeChecker* p = ref.Get()) p->CollectReward();
    });
    return package;
}

// The daily gift across the page's top: the gift box in its glow, the prize that pops out
// of it, the countdown and the open button.
DailyGiftController* BuildDailyGift(StoreController* store, Transform* page, const FreePackagesContent& content) {
    // Two components share this card: a PackageTimeChecker for the waiting and a
    // DailyGiftController for the opening. Both are given the same button, countdown text and
    // timer frame, so a change to one's use of these affects the other.
    RectTransform* card = MakeRect(content.daily.key, page, {0.5f, 0.5f}, kDailySlot, {630, 206});
    AddImage(card, "store_card");
    Transform* c = card->transform();
    vex::Image* glow = AddIcon("Glow", c, "store_gift_glow", {-200, 0}, {230, 230});
    // Fully transparent at first; the controller receives the image as packageLightImage and can
    // bring the glow up.
    glow->SetColor({1, 1, 1, 0});
    RectTransform* box = MakeRect("GiftPackage", c, {0.5f, 0.5f}, {-200, 0}, {160, 160});
    vex::Image* boxImage = AddImage(box, "store_gift_active");
    vex::Text* coinPrize = Caption("PrizeCoin", c, "0", 56, {-180, 0}, {200, 80}, kGold);
    AddIcon("CoinIcon", coinPrize->transform(), "ui_icon_coin", {-90, 0}, {60, 60});
    vex::Text* gemPrize = Caption("PrizeGem", c, "0", 56, {-180, 0}, {200, 80}, kGold);
    AddIcon("GemIcon", gemPrize->transform(), "ui_icon_gem", {-90, 0}, {60, 60});
    // Both prizes lie on the same spot over the box and are scaled to nothing, so neither is seen
    // until it is scaled up. Their icons are children and shrink with them.
    for (vex::Text* prize : {coinPrize, gemPrize}) prize->transform()->SetLocalScale({0, 0, 1});

    Ink("Title", c, "DAILY GIFT", 40, {96, 66}, {380, 52});
    Ink("Subtitle", c, "A new gift every day", 24, {96, 30}, {380, 34});
    vex::GameObject* frame = nullptr;
    vex::Text* time = MakeCountdown(c, {96, -16}, 290, &frame);
    vex::Text* caption = nullptr;
    vex::Button* open = MakeCollectButton("DailyGiftCollect", c, {96, -68}, {290, 62}, "OPEN", &caption);

    // The top row's corner would clip the badge, so it sits further in.
    PackageTimeChecker* package = AddTimeChecker(store, c, content.daily, time, frame, open, caption, 18.0f);

    // The controller and the package point at each other: the controller through
    // packageTimeChecker, the package through dailyGiftController. Both links are set before the
    // function returns, and BuildFreePage relies on the first to register the package.
    auto* daily = card->gameObject()->AddComponent<DailyGiftController>();
    daily->storeController = store;
    daily->packageTimeChecker = package;
    daily->packageTransform = box->transform();
    daily->timerImage = frame;
    daily->packageCollectButton = open;
    daily->packageImage = boxImage;
    daily->packageActiveImage = vex::Sprites::Get("store_gift_active");
    daily->packagePassiveImage = vex::Sprites::Get("store_gift_passive");
    daily->packageLightImage = glow;
    daily->originalGiftList = content.deck;
    daily->timerText = time;
    daily->prizeTextCoin = coinPrize;
    daily->prizeTextGem = gemPrize;
    package->dailyGiftController = daily;
    vex::Ref<DailyGiftController> ref = daily;
    // Goes to the controller rather than to the package's CollectReward, since the prize comes
    // from the deck.
    open->onClick.Connect([ref] {
        if (DailyGiftController* d = ref.Get()) d->CollectDailyGift();
    });
    return daily;
}

// The package that counts game time: no trusted clock needed, so no cover.
PackageTimer* BuildGameTimePackage(StoreController* store, Transform* page, const TimedPackageContent& content,
                                   Vector2 position, Vector2 size) {
    const SmallCard card = BuildSmallCard(page, content, position, size, "store_package_timer", "HOURGLASS");
    vex::Text* time = card.time;
    vex::Button* collect = card.collect;
    vex::Text* caption = card.caption;
    // The timer component lives on the countdown text's object, not on the card, so switching that
    // text off as an object would switch off the timer's object too.
    auto* timer = time->gameObject()->AddComponent<PackageTimer>();
    timer->storeController = store;
    timer->seconds = static_cast<float>(content.seconds);
    timer->timerPrefsKey = content.key;
    timer->isCoin = content.isCoin;
    timer->value = content.value;
    timer->collectButton = collect;
    timer->collectText = caption;
    timer->timerText = time;
    // The same guard as for the other packages: the handler copies the reference, and a click does
    // nothing once Get() yields null.
    vex::Ref<PackageTimer> ref = timer;
    collect->onClick.Connect([ref] {
        if (PackageTimer* t = ref.Get()) t->Collect();
    });
    return timer;
}

// Page 2: the daily gift and the video coins in the top row; below them the coin and gem
// packages and the hourglass.

void BuildFreePage(StoreController* store, Transform* page) {
    // The video card is built whatever the content file holds; the cards after it depend on that
    // file.
    RectTransform* video = MakeRect("VideoCoins", page, {0.5f, 0.5f}, kVideoSlot, kCard);
    AddImage(video, "store_card");
    Transform* v = video->transform();
    AddIcon("Icon", v, "ui_icon_ad", {-96, 44}, {86, 86});
    Ink("Title", v, "FREE COINS", 28, {44, 70}, {200, 40});
    vex::Text* reward = Ink("Reward", v, "45", 34, {62, 30}, {120, 44});
    AddIcon("CoinIcon", reward->transform(), "ui_icon_coin", {-70, 0}, {40, 40});
    vex::Button* watch = MakeButton("StoreVideoButton", v, "ui_btn_green", {0, -52}, {250, 76});
    // Cannot be pressed at first, and its caption takes the passive look to match. The controller
    // gets the button as rewardAdButton to enable it.
    watch->SetInteractable(false);
    const Color passive = SpriteMap::instance ? SpriteMap::instance->passiveTextColor : Color{0.78f, 0.78f, 0.82f, 1};
    vex::Text* caption = Caption("Watch", watch->transform(), "WATCH", 34, {0, 3}, {230, 60}, passive);
    if (SpriteMap::instance)
        if (auto* shadow = caption->GetComponent<vex::Shadow>()) shadow->SetEffectColor(SpriteMap::instance->shadowColor);
    vex::Ref<StoreController> owner = store;
    watch->onClick.Connect([owner] {
        if (StoreController* s = owner.Get()) s->ShowRewardedVideoForCoins();
    });
    store->rewardAdButton = watch;
    store->rewardAdGiftText = reward;

    const FreePackagesContent content = LoadFreePackages();
    TimeChecker* clock = nullptr;
    // The clock is found by its object's name, so it has to exist before the store is built.
    // Without it the packages still enter the store's own lists, but no clock knows of them.
    if (vex::GameObject* go = vex::GameObject::Find("TimeChecker")) clock = go->GetComponent<TimeChecker>();
    // Registers a trusted-clock package in up to three places: the store's timedPackages, its
    // packageTimers and the clock's list. The outer lambda may capture by reference because it is
    // used only inside this function; the inner one is stored, so it holds its own copy of the
    // reference.
    auto addTimed = [&](PackageTimeChecker* package) {
        store->timedPackages.push_back(package);
        vex::Ref<PackageTimeChecker> ref = package;
        // Each entry answers whether its package's GetPackageState is true. A package that is gone
        // answers false, so it cannot keep being counted.
        store->packageTimers.push_back([ref] {
            PackageTimeChecker* p = ref.Get();
            return p && p->GetPackageState();
        });
        if (clock) clock->packageTimeCheckers.push_back(package);
    };
    // A daily gift without a usable deck entry would have nothing to give, so neither its card nor
    // its controller is made and the place stays empty.
    if (!content.deck.empty()) {
        DailyGiftController* daily = BuildDailyGift(store, page, content);
        store->dailyGiftController = daily;
        addTimed(daily->packageTimeChecker.Get());
    }
    const Vector2 slots[] = {{-315, -106}, {0, -106}};
    const char* pictures[] = {"store_package_coin", "store_package_gem"};
    const char* titles[] = {"COIN SACK", "GEM CASKET"};
    // There are two slots, so entries after the second get no card. Picture and title follow the
    // currency, not the slot: a coin package listed second still appears as the coin sack, on the
    // middle slot at x = 0.
    for (size_t i = 0; i < content.timed.size() && i < 2; ++i) {
        vex::Text* prize = nullptr;
        PackageTimeChecker* package =
            BuildTimedPackage(store, page, content.timed[i], slots[i], kCard, content.timed[i].isCoin ? pictures[0] : pictures[1],
                              content.timed[i].isCoin ? titles[0] : titles[1], &prize);
        // A coin package worth 0 pays the store's coin gift, and shows it.
        if (content.timed[i].isCoin && content.timed[i].value == 0) store->coinGiftText = prize;
        addTimed(package);
    }
    if (content.hasGameTime) {
        PackageTimer* timer = BuildGameTimePackage(store, page, content.gameTime, {315, -106}, kCard);
        // The game-time package has its own list and is not given to the clock, but it joins the
        // same packageTimers as the others, so one pass over that list covers every kind of
        // package.
        store->gameTimePackages.push_back(timer);
        vex::Ref<PackageTimer> ref = timer;
        store->packageTimers.push_back([ref] {
            PackageTimer* t = ref.Get();
            return t && t->GetPackageState();
        });
    }
    if (clock) clock->storeController = store;
}

}  // namespace

// Call it once per store, after the tab bar exists on the canvas: the controller's lists are only
// appended to, so a second call would double their entries. A null argument or a missing body ends
// it before anything is made, the in-app object included.
void BuildStore(StoreController* store, Transform* canvas) {
    if (!store || !canvas) return;
    Transform* body = canvas->Find(kBodyPath);
    if (!body) {
        vex::Log::Warning("Store: the store panel has no body to fill");
        return;
    }
    if (Transform* emblem = body->Find("Emblem")) emblem->gameObject()->SetActive(false);

    // The store's own tabs along the top of the parchment.
    RectTransform* tabs = MakeRect("StoreTabs", body, {0.5f, 1}, {0, -56}, {960, 92});
    for (int i = 0; i < kStoreTabCount; ++i) {
        // The tabs are 300 wide and 318 apart, at -318, 0 and 318, which takes 936 of the strip's
        // 960.
        const float x = (static_cast<float>(i) - 1.0f) * 318.0f;
        vex::Button* tab = MakeButton("StoreTab" + std::to_string(i), tabs->transform(), "ui_btn_purple", {x, 0}, {300, 86});
        // The open tab cannot be pressed and shows bright; the others are dimmed.
        vex::Button::ColorBlock colors;
        colors.normalColor = {0.62f, 0.58f, 0.7f, 1};
        colors.disabledColor = Color::White();
        tab->SetColors(colors);
        Caption("Caption", tab->transform(), kStoreTabs[i].caption, 38, {26, 3}, {200, 60});
        AddIcon("Icon", tab->transform(), kStoreTabs[i].icon, {-82, 3}, {56, 56});
        vex::Ref<StoreController> owner = store;
        tab->onClick.Connect([owner, i] {
            if (StoreController* s = owner.Get()) s->OpenStorePanelTab(i);
        });
    }

    // The pages below the tabs, one shown at a time in a clipped view.
    RectTransform* pages = MakeStretched("StorePages", body, {16, 12}, {-16, -108});
    pages->gameObject()->AddComponent<vex::RectMask2D>();
    auto* scroll = pages->gameObject()->AddComponent<vex::ScrollRect>();
    // Both axes are off, so the view does not scroll by dragging; changing the page is up to the
    // controller, which gets this object as storePanels.
    scroll->SetHorizontal(false);
    scroll->SetVertical(false);
    // The order of these three calls fixes the child indices 0, 1 and 2, which must agree with the
    // tabs' indices and with kStoreTabs.
    BuildExchangePage(store, MakePage("ExchangePage", pages->transform())->transform());
    BuildGemPage(store, MakePage("GemPage", pages->transform())->transform());
    BuildFreePage(store, MakePage("FreePage", pages->transform())->transform());

    // The controller receives the two parents, so it reaches tabs and pages as children by index.
    // Other objects placed directly under either parent would shift that numbering.
    store->tabButtons = tabs->transform();
    store->storePanels = pages->transform();

    if (Transform* entry = canvas->Find(kEntryTabPath)) {
        // The plain and the counting badge lie on the same spot and would overlap if both were on.
        // The pair on the entry tab can be seen from outside the store, the pair below marks the
        // free tab inside it.
        store->notifyObject = MakeBadge("StoreBadge", entry, false, {-34, -30});
        store->notifyObjectWithCount = MakeBadge("StoreBadgeCount", entry, true, {-34, -30});
    }
    Transform* freeTab = tabs->transform()->GetChild(kStoreTabCount - 1);
    store->notifyObjectInnerTab = MakeBadge("StoreTabBadge", freeTab, false, {-10, -6});
    store->notifyObjectInnerTabWithCount = MakeBadge("StoreTabBadgeCount", freeTab, true, {-10, -6});

    // The in-app front end, kept for the whole run (a reload's copy removes itself).
    if (!InAppSystem::instance) {
        vex::GameObject* inApp = vex::GameObject::Create("InAppSystem");
        // Added before InAppSystem, so the purchase controller is already on the object when the
        // system joins it.
        inApp->AddComponent<InAppPurchaseController>();
        inApp->AddComponent<InAppSystem>();
    }
}

}  // namespace vexgame
