/*
 * Runs on the network's events once set up: Start schedules RequestAds, which asks for the first
 * video and connects the handlers, and from then on the load, opening, closed and failed reports
 * drive `videoLoaded` and the next request. ShowRewardedVideo acts on that flag alone. The reward
 * handler reads `rewardType` when the reward arrives, so a caller must set it before showing and
 * leave it alone until then.
 */
#include "game/store/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/run/GameController.h"
#include "game/store/StoreController.h"

namespace vexgame {

void AdManager::Awake() {
    // A duplicate leaves before touching `instance`, and OnDestroy clears the pointer only for its
    // owner, so destroying the duplicate does not unhook the survivor.
    if (instance && instance != this) {
        vex::Destroy(gameObject());
        return;
    }
    instance = this;
    vex::SceneManager::DontDestroyOnLoad(gameObject());
    if (adUnitId.empty()) adUnitId = vex::RewardedAds::AdUnitIdFromSettings();
}

void AdManager::Start() {
    if (instance != this) return;  // a duplicate on its way out asks for nothing
    rewardBasedVideo = &vex::RewardedAds::Get();
    Invoke([this] { RequestAds(); }, kFirstRequestDelay);
}

// The handlers capture a raw `this` while the network object belongs to the process, so they must
// be cut before this component goes.
void AdManager::OnDestroy() {
    loadedConnection_.Disconnect();
    openingConnection_.Disconnect();
    rewardedConnection_.Disconnect();
    closedConnection_.Disconnect();
    failedConnection_.Disconnect();
    if (instance == this) instance = nullptr;
}

void AdManager::RequestAds() {
    RequestRewardBasedVideo();
    // A repeated call still loads a video but stops here; a second set of connections would pay
    // each reward twice.
    if (rewardBasedEventHandlersSet) return;
    vex::RewardedAds& ads = *rewardBasedVideo;
    rewardedConnection_ = ads.onAdRewarded.Connect([this](const vex::AdReward& reward) { HandleRewardBasedVideoRewarded(reward); });
    closedConnection_ = ads.onAdClosed.Connect([this] { HandleRewardBasedVideoClosed(); });
    failedConnection_ = ads.onAdFailedToLoad.Connect([this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); });
    // The is-loaded state follows the network's own reports.
    loadedConnection_ = ads.onAdLoaded.Connect([this] { videoLoaded = true; });
    // An opened video is used up, so another show request goes to the loading branch until the
    // next load report.
    openingConnection_ = ads.onAdOpening.Connect([this] { videoLoaded = false; });
    rewardBasedEventHandlersSet = true;
}

void AdManager::RequestRewardBasedVideo() {
    rewardBasedVideo = &vex::RewardedAds::Get();
    request = vex::AdRequest{};
    rewardBasedVideo->LoadAd(request, adUnitId);
}

void AdManager::ShowRewardedVideo() {
    if (videoLoaded) {
        vex::Log::Info("Show rewarded loaded");
        ++shownCount;
        if (!rewardBasedVideo) rewardBasedVideo = &vex::RewardedAds::Get();
        rewardBasedVideo->Show();
    } else {
        // Nothing is shown later by itself: the caller has to ask again once the load has been
        // reported.
        RequestRewardBasedVideo();
        vex::Log::Info("ad not loaded");
    }
}

void AdManager::HandleRewardBasedVideoRewarded(const vex::AdReward& /*reward*/) { HandleRewardBasedVideoRewarded(); }

void AdManager::HandleRewardBasedVideoRewarded() {
    vex::Log::Info("reward");
    if (rewardType == 0) {
        if (GameController::instance) GameController::instance->RestartWithRewardedVideo();
    } else if (rewardType == 1) {
        // Looked up by name at payment time, since this object outlives scenes and a kept pointer
        // could belong to an unloaded one.
        if (vex::GameObject* go = vex::GameObject::Find("StoreController"))
            if (auto* store = go->GetComponent<StoreController>()) store->CollectRewardAdCoins();
    }
}

void AdManager::HandleRewardBasedVideoClosed() {
    vex::Log::Info("rewarded closed");
    RequestRewardBasedVideo();
}

void AdManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    videoLoaded = false;
    vex::Log::Info("rewarded fail to load");
    vex::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    RequestRewardBasedVideo();
}

}  // namespace vexgame
