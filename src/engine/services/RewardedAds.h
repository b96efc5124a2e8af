#pragma once
// RewardedAds: the rewarded-video ad network as the game sees it. The game asks for a video
// (a request and an ad unit), learns whether one is loaded, shows it, and hears five events:
// loaded, failed to load (with the network's message), opening, rewarded (the player watched
// to the end) and closed. The process keeps one service (Get); every event is raised on the
// main thread, and a load's outcome never arrives inside LoadAd itself, so a handler of a
// failed load may load again at once without recursing. The rewarded-video front end of the
// game (AdManager) is its one user.
//
// SimulatedRewardedAds is the local network: a load takes a moment and can be told to fail
// (both from assets/settings.json); its "video" is a full-screen overlay with a countdown, a
// progress bar and a close button ("RewardedVideoClose"). The reward is raised only when the
// countdown runs out; closing earlier pays nothing. It counts real (unscaled) time, so it
// loads and plays while the game is paused. As on a phone, the video on screen pauses the
// application (OnApplicationPause(true) when it shows, false when it is closed): the game
// hears the reward at once, but no game time passes until the player closes the video.
//
// ManualRewardedAds is the test double: the test decides when a load ends or fails, when the
// reward arrives and when the video closes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vex {

class GameObject;
class Image;
class Text;

// What the game asks a video for; the default request carries no targeting or extras.
struct AdRequest {
    std::vector<std::string> keywords;
};

// What a watched video pays, as the network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedAds {
public:
    virtual ~RewardedAds() = default;

    // Starts loading a video; the outcome arrives later as onAdLoaded or onAdFailedToLoad.
    virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
    // A loaded video is waiting to be shown (false again once it is shown).
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; does nothing (logged) when none is loaded.
    virtual void Show() = 0;

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<const AdReward&> onAdRewarded;
    Event<> onAdClosed;

    // The process's one service: the simulated network from the settings until Set replaces it.
    static RewardedAds& Get();
    // Replaces the service; null goes back to the settings' simulated network on the next Get.
    // Set it before anything subscribes: listeners of the old service are not carried over.
    static void Set(std::unique_ptr<RewardedAds> service);
    // The deployment's ad unit from assets/settings.json ("rewardedAdUnitId"; "" when absent).
    static std::string AdUnitIdFromSettings();

    static constexpr const char* kAdUnitKey = "rewardedAdUnitId";
};

class SimulatedRewardedAds : public RewardedAds {
public:
    struct Options {
        // Real seconds from a load request to its outcome (at least one frame).
        float loadSeconds = 1.5f;
        // Every load fails, after loadSeconds, as a network without a video to offer would.
        bool failLoads = false;
        // Length of the countdown before the reward.
        float videoSeconds = 5.0f;
        AdReward reward{"Reward", 1};
    };

    explicit SimulatedRewardedAds(Options options);
    ~SimulatedRewardedAds() override;

    // Options from assets/settings.json: "rewardedAdLoadSeconds", "rewardedAdFailLoads",
    // "rewardedAdVideoSeconds"; a missing key keeps its default, a mistyped one too (logged).
    static Options OptionsFromSettings();

    // A request while a load runs or a video waits or plays is ignored (logged).
    void LoadAd(const AdRequest& request, std::string_view adUnitId) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    bool IsLoading() const { return state_ == State::Loading; }
    bool IsShowing() const { return state_ == State::Showing; }
    // What the overlay's close button does: ends the video (paying nothing unless the
    // countdown already ran out), resumes the application and raises onAdClosed.
    void CloseVideo();
    // Seconds left of the countdown of the video on screen; 0 when none plays.
    float remainingSeconds() const { return IsShowing() ? remaining_ : 0.0f; }
    const Options& options() const { return options_; }

    // Advances the load and the countdown; the service's driver object calls it every frame.
    void Tick(float unscaledDelta);

    static constexpr const char* kOverlayName = "RewardedVideo";
    static constexpr const char* kCloseButtonName = "RewardedVideoClose";
    static constexpr const char* kCountdownName = "RewardedVideoCountdown";

private:
    enum class State { Idle, Loading, Loaded, Showing };
    void Recover();
    // Pauses the application for the video on screen, or resumes it once the video is over.
    void HoldPause(bool hold);
    void EnsureDriver();
    void BuildOverlay();
    void RefreshOverlay();

    Options options_;
    State state_ = State::Idle;
    float loadLeft_ = 0;
    bool loadFails_ = false;
    std::string failMessage_;
    float remaining_ = 0;
    bool rewarded_ = false;
    int lastShownSecond_ = -1;
    // The video paused the application (it was running when the video showed), so its close resumes it.
    bool pausedApp_ = false;
    // Read by the driver and the overlay's button, so neither calls a service that is gone.
    std::shared_ptr<SimulatedRewardedAds*> alive_;
    Ref<GameObject> driver_;
    Ref<GameObject> overlay_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
};

class ManualRewardedAds : public RewardedAds {
public:
    void LoadAd(const AdRequest& request, std::string_view adUnitId) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    // Ends the running load with a video (onAdLoaded).
    void FinishLoad();
    // Ends the running load without one (onAdFailedToLoad with the message).
    void FailLoad(const std::string& message);
    // The video played to its end (onAdRewarded).
    void EarnReward(const AdReward& reward = {"Reward", 1});
    // The player closed the video (onAdClosed).
    void Close();

    int loadCount = 0;
    int showCount = 0;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    std::string lastAdUnitId;
};

}  // namespace vex
