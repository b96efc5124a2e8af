#include "game/scenes/StoreBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneKit.h"
#include "game/store/InAppPurchaseController.h"
#include "game/store/InAppSystem.h"
#include "game/store/StoreController.h"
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

constexpr const char* kBodyPath = "TabBar/TabPanels/StorePanel/Body";
constexpr const char* kEntryTabPath = "TabBar/Bar/TabButtons/TabButton3";

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};

struct StoreTabLook {
    const char* caption;
    const char* icon;
};
constexpr StoreTabLook kStoreTabs[] = {{"COINS", "ui_icon_coin"}, {"GEMS", "ui_icon_gem"}, {"FREE", "ui_gift"}};
constexpr int kStoreTabCount = 3;
constexpr int kExchangePacks = 3;
constexpr int kGemPacks = 6;
// The gems each gem pack holds, as its card shows it.
constexpr const char* kGemAmounts[kGemPacks] = {"100", "500", "1000", "2500", "5000", "15000"};
constexpr const char* kGemPiles[kGemPacks] = {"store_gem_pile_0", "store_gem_pile_0", "store_gem_pile_1",
                                              "store_gem_pile_1", "store_gem_pile_2", "store_gem_pile_2"};

vex::Text* Caption(const std::string& name, Transform* parent, std::string content, int size, Vector2 position,
                   Vector2 box, Color color = kCream) {
    return MakeText(name, parent, std::move(content), size, position, box, color, true, vex::TextAnchor::MiddleCenter,
                    vex::FontStyle::Bold, 3.0f);
}

// Ink on the parchment: no dark edge.
vex::Text* Ink(const std::string& name, Transform* parent, std::string content, int size, Vector2 position, Vector2 box) {
    return MakeText(name, parent, std::move(content), size, position, box, kInk, false);
}

vex::Button* MakeButton(const std::string& name, Transform* parent, const char* sprite, Vector2 position, Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, size);
    AddImage(rt, sprite, Color::White(), true);
    return rt->gameObject()->AddComponent<vex::Button>();
}

// A badge on a tab's top-right corner; the counting one carries its number.
vex::GameObject* MakeBadge(const std::string& name, Transform* tab, bool withCount, Vector2 position) {
    RectTransform* badge = MakeRect(name, tab, {1, 1}, position, {72, 72});
    AddImage(badge, "ui_badge");
    Caption(withCount ? "Count" : "Mark", badge->transform(), withCount ? "2" : "!", withCount ? 38 : 42, {0, 1}, {72, 60},
            Color::White());
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

RectTransform* MakePage(const std::string& name, Transform* pages) {
    RectTransform* page = MakeStretched(name, pages);
    page->gameObject()->SetActive(false);
    return page;
}

// Page 0: three cards, each a coin pile, its coins and the gem price on its button.
void BuildExchangePage(StoreController* store, Transform* page) {
    constexpr Vector2 kCard{300, 440};
    for (int i = 0; i < kExchangePacks; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 320.0f;
        RectTransform* card = MakeRect("ExchangePack" + std::to_string(i), page, {0.5f, 0.5f}, {x, 0}, kCard);
        AddImage(card, "store_card");
        Transform* c = card->transform();
        AddIcon("Pile", c, ("store_coin_pile_" + std::to_string(i)).c_str(), {0, 110}, {220, 190});
        vex::Text* coins = Ink("Coins", c, "50", 48, {22, -24}, {220, 64});
        AddIcon("CoinIcon", coins->transform(), "ui_icon_coin", {-92, 0}, {52, 52});
        vex::Button* button = MakeButton("GemExchange" + std::to_string(i), c, "ui_btn_green", {0, -142}, {250, 106});
        Transform* b = button->transform();
        Caption("Caption", b, std::to_string(StoreController::GemCostOf(i)), 44, {22, 4}, {160, 70});
        AddIcon("GemIcon", b, "ui_icon_gem", {-58, 4}, {56, 56});
        store->gemExchangePrizes.push_back(coins);
        store->gemExhangeButtons.push_back(button);
    }
}

// Page 1: six gem packs in two rows of three; each button shows the pack's price.
void BuildGemPage(StoreController* store, Transform* page) {
    constexpr Vector2 kCard{300, 214};
    for (int i = 0; i < kGemPacks; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.0f) * 320.0f;
        const float y = i < 3 ? 112.0f : -112.0f;
        RectTransform* card = MakeRect("GemPack" + std::to_string(i), page, {0.5f, 0.5f}, {x, y}, kCard);
        AddImage(card, "store_card");
        Transform* c = card->transform();
        AddIcon("Pile", c, kGemPiles[i], {-80, 44}, {124, 108});
        Ink("Gems", c, kGemAmounts[i], 44, {62, 44}, {160, 60});
        vex::Button* button = MakeButton("BuyGemPack" + std::to_string(i), c, "ui_btn_purple", {0, -60}, {262, 80});
        vex::Text* price = Caption("Price", button->transform(), "BUY", 34, {0, 3}, {250, 60});
        vex::Ref<StoreController> owner = store;
        button->onClick.Connect([owner, i] {
            if (StoreController* s = owner.Get()) s->BuyGemPack(i);
        });
        store->buyButtons.push_back(button);
        store->itemPrizes.push_back(price);
    }
}

// Page 2: the video coins and the coin gift, with the room below for the timed packages.
void BuildFreePage(StoreController* store, Transform* page) {
    constexpr Vector2 kCard{460, 440};
    RectTransform* video = MakeRect("VideoCoins", page, {0.5f, 0.5f}, {-240, 0}, kCard);
    AddImage(video, "store_card");
    Transform* v = video->transform();
    AddIcon("Icon", v, "ui_icon_ad", {0, 118}, {150, 150});
    Ink("Title", v, "FREE COINS", 40, {0, 20}, {420, 56});
    vex::Text* reward = Ink("Reward", v, "45", 48, {24, -40}, {240, 64});
    AddIcon("CoinIcon", reward->transform(), "ui_icon_coin", {-96, 0}, {52, 52});
    vex::Button* watch = MakeButton("StoreVideoButton", v, "ui_btn_green", {0, -140}, {300, 106});
    watch->SetInteractable(false);
    const Color passive = SpriteMap::instance ? SpriteMap::instance->passiveTextColor : Color{0.78f, 0.78f, 0.82f, 1};
    vex::Text* caption = Caption("Watch", watch->transform(), "WATCH", 44, {0, 4}, {280, 70}, passive);
    if (SpriteMap::instance)
        if (auto* shadow = caption->GetComponent<vex::Shadow>()) shadow->SetEffectColor(SpriteMap::instance->shadowColor);
    vex::Ref<StoreController> owner = store;
    watch->onClick.Connect([owner] {
        if (StoreController* s = owner.Get()) s->ShowRewardedVideoForCoins();
    });

    RectTransform* gift = MakeRect("CoinGift", page, {0.5f, 0.5f}, {240, 0}, kCard);
    AddImage(gift, "store_card");
    Transform* g = gift->transform();
    AddIcon("Chest", g, "store_chest", {0, 112}, {190, 178});
    Ink("Title", g, "COIN GIFT", 40, {0, 20}, {420, 56});
    vex::Text* amount = Ink("Amount", g, "12", 48, {24, -40}, {240, 64});
    AddIcon("CoinIcon", amount->transform(), "ui_icon_coin", {-96, 0}, {52, 52});
    RectTransform* soon = MakeRect("Soon", g, {0.5f, 0.5f}, {0, -140}, {360, 90});
    AddImage(soon, "store_ribbon");
    Caption("Caption", soon->transform(), "COMING SOON", 32, {0, 2}, {290, 60});
    // Where the timed packages go.
    MakeStretched("Packages", page)->gameObject()->SetActive(false);

    store->rewardAdButton = watch;
    store->rewardAdGiftText = reward;
    store->coinGiftText = amount;
}

}  // namespace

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
    scroll->SetHorizontal(false);
    scroll->SetVertical(false);
    BuildExchangePage(store, MakePage("ExchangePage", pages->transform())->transform());
    BuildGemPage(store, MakePage("GemPage", pages->transform())->transform());
    BuildFreePage(store, MakePage("FreePage", pages->transform())->transform());

    store->tabButtons = tabs->transform();
    store->storePanels = pages->transform();

    if (Transform* entry = canvas->Find(kEntryTabPath)) {
        store->notifyObject = MakeBadge("StoreBadge", entry, false, {-34, -30});
        store->notifyObjectWithCount = MakeBadge("StoreBadgeCount", entry, true, {-34, -30});
    }
    Transform* freeTab = tabs->transform()->GetChild(kStoreTabCount - 1);
    store->notifyObjectInnerTab = MakeBadge("StoreTabBadge", freeTab, false, {-10, -6});
    store->notifyObjectInnerTabWithCount = MakeBadge("StoreTabBadgeCount", freeTab, true, {-10, -6});

    // The in-app front end, kept for the whole run (a reload's copy removes itself).
    if (!InAppSystem::instance) {
        vex::GameObject* inApp = vex::GameObject::Create("InAppSystem");
        inApp->AddComponent<InAppPurchaseController>();
        inApp->AddComponent<InAppSystem>();
    }
}

}  // namespace vexgame
