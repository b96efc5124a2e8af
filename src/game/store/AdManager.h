#pragma once
// AdManager: the one front end to the rewarded video (the engine's RewardedAds service). It
// keeps a video loaded, shows it on request and, when the network reports that the player
// watched it to the end, pays what the caller chose beforehand in `rewardType`: 0 restarts
// the lost run (the game-over panel's two video offers, through the game controller), 1 pays
// the store's video coins (the object named "StoreController"). Closing a video early pays
// nothing; every closed video and every failed load asks for the next video at once.
// Reached through `instance`; the first copy survives scene loads and a later one destroys
// its own object. The network's handlers do their work directly, on the main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/services/RewardedAds.h"

namespace vexgame {

class AdManager : public vex::Component {
public:
    static inline AdManager* instance = nullptr;

    // The last request built (a default one: no targeting or extras).
    vex::AdRequest request;
    // The process's rewarded-video network; taken at the first frame.
    vex::RewardedAds* rewardBasedVideo = nullptr;
    // The network's handlers are attached.
    bool rewardBasedEventHandlersSet = false;
    // Which reward the next earned video pays: 0 the game-over restart, 1 the store's coins.
    int rewardType = 0;
    // The ad unit passed with every load (the deployment's, from the settings when empty at set-up).
    std::string adUnitId;
    // The network's is-loaded state as its events last reported it: set when a video has
    // loaded, cleared when one opens or a load fails.
    bool videoLoaded = false;
    // Videos shown (show requests made while one was loaded).
    int shownCount = 0;

    // Whether a video is loaded and can be shown now.
    bool RewardedVideoIsReady() const { return videoLoaded; }
    // Shows the loaded video ("Show rewarded loaded"), or asks for one ("ad not loaded").
    // `rewardType` stays as the caller set it either way.
    void ShowRewardedVideo();
    // Loads a video and attaches the network's handlers once.
    void RequestAds();
    // Loads a video.
    void RequestRewardBasedVideo();

    // The network's handlers.
    void HandleRewardBasedVideoRewarded(const vex::AdReward& reward);
    // The player watched to the end: pays the reward of `rewardType`.
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);

    // Game time from the first frame to the first load request.
    static constexpr float kFirstRequestDelay = 1.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    vex::Connection loadedConnection_;
    vex::Connection openingConnection_;
    vex::Connection rewardedConnection_;
    vex::Connection closedConnection_;
    vex::Connection failedConnection_;
};

}  // namespace vexgame
