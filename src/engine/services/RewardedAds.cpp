/*
 * Plays the part of a rewarded video network with timers and an on-screen panel, and reports each
 * step through events. The simulated service goes from Idle to Loading, Loaded, Showing and back
 * to Idle; LoadAd and Show start the steps, and a driver component calls Tick each frame to finish
 * them. The driver and the close button hold weak references to alive_, which is how they learn
 * that the service has gone. The manual variant has no timers: its flags and events move only when
 * its methods are called.
 */
#include "engine/services/RewardedAds.h"
#include "engine/services/ServiceSheets.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Json.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vex {
namespace {

using sheets::MakeImage;
using sheets::MakeLabel;
using sheets::MakeRect;
using sheets::MakeStretched;

std::unique_ptr<RewardedAds>& Slot() {
    static std::unique_ptr<RewardedAds> s;
    return s;
}

// Steps the simulated network once a frame on real time, from the persistent scene so a
// scene load never drops a load that is under way.
// Once the service is gone it removes itself and the video on screen, and gives the game
// back the screen if that video had paused it.
class RewardedAdsDriver : public Component {
public:
    // Points to a shared cell holding the service's address, not to the service itself. The
    // destructor resets that cell, so lock() then fails and no stale address is used.
    std::weak_ptr<SimulatedRewardedAds*> service;
    Ref<GameObject> overlay;
    // A copy of the service's pausedApp_, set by HoldPause, because the service can no longer be
    // asked once it is gone.
    bool holdsPause = false;

protected:
    void Update() override {
        if (auto s = service.lock()) {
            (*s)->Tick(Time::unscaledDeltaTime());
            return;
        }
        if (GameObject* go = overlay.Get()) Destroy(go);
        // Lifts the pause only if the video caused it, so a pause from elsewhere stays.
        if (holdsPause && App::Get().paused()) App::Get().Pause(false);
        holdsPause = false;
        Destroy(gameObject());
    }
};





constexpr int kOverlaySortingOrder = 30000;

}  // namespace

// ---- RewardedAds ----

RewardedAds& RewardedAds::Get() {
    auto& s = Slot();
    if (!s) s = std::make_unique<SimulatedRewardedAds>(SimulatedRewardedAds::OptionsFromSettings());
    return *s;
}

void RewardedAds::Set(std::unique_ptr<RewardedAds> service) {
    // The slot is empty while the old service is destroyed. Passing null leaves it empty, and the
    // next Get builds the simulated service from the settings.
    Slot().reset();
    Slot() = std::move(service);
}

// Returns an empty id when the settings or the key cannot be read; the simulated service then
// fails the load with its own message.
std::string RewardedAds::AdUnitIdFromSettings() {
    std::optional<nlohmann::ordered_json> json = Json::ReadSettings("Rewarded video");
    if (!json) return {};
    auto it = json->find(kAdUnitKey);
    if (it == json->end() || !it->is_string()) {
        Log::Warning(std::string("Rewarded video: the settings have no text \"") + kAdUnitKey + "\".");
        return {};
    }
    return it->get<std::string>();
}

// ---- SimulatedRewardedAds ----

SimulatedRewardedAds::SimulatedRewardedAds(Options options)
    : options_(std::move(options)), alive_(std::make_shared<SimulatedRewardedAds*>(this)) {}

// Scene objects are left alone here (this may run at exit, after the scenes are gone); the
// driver and the overlay notice the service has gone and remove themselves.
SimulatedRewardedAds::~SimulatedRewardedAds() { alive_.reset(); }

SimulatedRewardedAds::Options SimulatedRewardedAds::OptionsFromSettings() {
    Options options;
    std::optional<nlohmann::ordered_json> json = Json::ReadSettings("Rewarded video");
    if (!json) return options;
    // A missing key keeps the default silently, while a negative number or another type keeps it
    // with a warning. Zero is accepted.
    auto number = [&](const char* key, float& out) {
        auto it = json->find(key);
        if (it == json->end()) return;
        if (it->is_number() && it->get<double>() >= 0) out = it->get<float>();
        else Log::Warning(std::string("Rewarded video: settings \"") + key + "\" is not a number of seconds; keeping " +
                          std::to_string(out) + ".");
    };
    number("rewardedAdLoadSeconds", options.loadSeconds);
    number("rewardedAdVideoSeconds", options.videoSeconds);
    if (auto it = json->find("rewardedAdFailLoads"); it != json->end()) {
        if (it->is_boolean()) options.failLoads = it->get<bool>();
        else Log::Warning("Rewarded video: settings \"rewardedAdFailLoads\" is not true or false; loads succeed.");
    }
    return options;
}

// Called from both LoadAd and Show, since a scene reset between the two can take the driver, and
// without it no Tick would arrive.
void SimulatedRewardedAds::EnsureDriver() {
    if (driver_) return;
    GameObject* go = GameObject::Create("RewardedAdsNetwork");
    SceneManager::DontDestroyOnLoad(go);
    go->AddComponent<RewardedAdsDriver>()->service = alive_;
    driver_ = go;
}

void SimulatedRewardedAds::Recover() {
    // A full reset of the scenes took the driver or the overlay: what they were doing is over.
    if (state_ == State::Loading && !driver_) state_ = State::Idle;
    // Loaded needs no such check, because a loaded video has no scene object that could be lost.
    if (state_ == State::Showing && !overlay_) state_ = State::Idle;
    // A lost overlay can no longer be closed by the player, so the pause taken for it is given
    // back here.
    if (state_ != State::Showing && pausedApp_) HoldPause(false);
}

// pausedApp_ records whether this service caused the pause. If the app was already paused when the
// video opened, it stays false, so the HoldPause(false) in CloseVideo returns at once and the app
// remains paused.
void SimulatedRewardedAds::HoldPause(bool hold) {
    if (hold == pausedApp_) return;
    pausedApp_ = hold;
    if (GameObject* d = driver_.Get())
        if (auto* driver = d->GetComponent<RewardedAdsDriver>()) driver->holdsPause = hold;
    // The app may have been paused or resumed by other code meanwhile, so Pause is called only
    // when the state differs.
    if (App::Get().paused() != hold) App::Get().Pause(hold);
}

void SimulatedRewardedAds::LoadAd(const AdRequest& /*request*/, std::string_view adUnitId) {
    Recover();
    if (state_ != State::Idle) {
        Log::Info(state_ == State::Loading ? "Rewarded video: a load is already under way."
                                           : "Rewarded video: a video is already loaded.");
        return;
    }
    EnsureDriver();
    state_ = State::Loading;
    // Even a load time of 0 is reported from the next Tick, so no load event fires inside LoadAd.
    loadLeft_ = std::max(0.0f, options_.loadSeconds);
    // The outcome is fixed now but reported when the time is up. A missing id takes precedence in
    // the message over the setting that fails every load.
    loadFails_ = options_.failLoads || adUnitId.empty();
    failMessage_ = adUnitId.empty() ? "No ad unit id was given with the request."
                                    : "No fill: the local ad network is set to fail every load.";
}

void SimulatedRewardedAds::Show() {
    Recover();
    if (state_ != State::Loaded) {
        Log::Warning(state_ == State::Showing ? "Rewarded video: a video is already on screen."
                                              : "Rewarded video: no video is loaded to show.");
        return;
    }
    EnsureDriver();
    state_ = State::Showing;
    remaining_ = std::max(0.0f, options_.videoSeconds);
    rewarded_ = false;
    // Shown seconds are 0 or more, so -1 makes the first RefreshOverlay write the text.
    lastShownSecond_ = -1;
    // Must follow the resets above, because building the overlay ends with a RefreshOverlay that
    // reads remaining_ and rewarded_.
    BuildOverlay();
    // Runs before the pause check below: if a handler pauses the app itself, the video takes no
    // pause of its own and closing it leaves the handler's pause in place.
    onAdOpening.Invoke();
    // The video takes the screen: the game goes to the background until it is closed (a
    // game already in the background stays there, and is not woken by the close).
    if (!App::Get().paused()) HoldPause(true);
}

void SimulatedRewardedAds::CloseVideo() {
    // Makes a second press of the close button harmless, so onAdClosed fires once per video.
    if (state_ != State::Showing) return;
    if (GameObject* go = overlay_.Get()) Destroy(go);
    overlay_.Reset();
    countdown_.Reset();
    progress_.Reset();
    // Set before onAdClosed, so a handler can call LoadAd for the next video straight away. The
    // pause is also released before that event.
    state_ = State::Idle;
    if (!rewarded_) Log::Info("Rewarded video: closed before the end, so no reward.");
    HoldPause(false);
    onAdClosed.Invoke();
}

void SimulatedRewardedAds::Tick(float unscaledDelta) {
    switch (state_) {
        case State::Loading:
            loadLeft_ -= unscaledDelta;
            // With 0.01 s left and a frame of 0.016 s the rest is -0.006, so the load ends in this
            // frame; the overshoot is not carried over.
            if (loadLeft_ > 0) return;
            if (loadFails_) {
                state_ = State::Idle;
                // A copy, because a handler may call LoadAd again, which rewrites failMessage_
                // while the message is still being delivered.
                std::string message = failMessage_;
                onAdFailedToLoad.Invoke(message);
            } else {
                state_ = State::Loaded;
                onAdLoaded.Invoke();
            }
            return;
        case State::Showing:
            if (!overlay_) {
                // Something removed the overlay (a full reset): the video is over.
                CloseVideo();
                return;
            }
            // After the reward the video stays up until it is closed; this return keeps
            // onAdRewarded from firing again.
            if (rewarded_) return;
            // Clamped at 0 so the progress bar never goes past full.
            remaining_ = std::max(0.0f, remaining_ - unscaledDelta);
            if (remaining_ <= 0) rewarded_ = true;
            RefreshOverlay();
            // Comes last, so a handler that closes the video finds this frame's work on the
            // overlay done.
            if (rewarded_) onAdRewarded.Invoke(options_.reward);
            return;
        default:
            return;
    }
}

void SimulatedRewardedAds::BuildOverlay() {
    Canvas* canvas = Canvas::Create(kOverlayName, kOverlaySortingOrder);
    GameObject* root = canvas->gameObject();
    // Keeps the video on screen through a scene load.
    SceneManager::DontDestroyOnLoad(root);
    Transform* t = root->transform();

    // The backdrop takes every touch, so nothing of the game below can be pressed.
    MakeImage(MakeStretched("Backdrop", t), nullptr, Image::Type::Simple, Color{0.03f, 0.02f, 0.06f, 0.97f});

    RectTransform* screen = MakeRect("Screen", t, {0.5f, 0.5f}, {0, 40}, {920, 1240});
    MakeImage(screen, "ui_panel_dark", Image::Type::Sliced);
    Transform* st = screen->transform();
    MakeLabel(MakeRect("Title", st, {0.5f, 1}, {0, -110}, {840, 100}), "Sponsored video", 60, FontStyle::Bold,
              Color{1.0f, 0.84f, 0.35f, 1});
    Image* picture = MakeImage(MakeRect("Picture", st, {0.5f, 0.5f}, {0, 110}, {520, 570}), "ui_logo", Image::Type::Simple);
    picture->SetPreserveAspect(true);
    // Decoration that ignores touches, as do the progress frame and its fill below.
    picture->SetRaycastTarget(false);
    MakeLabel(MakeRect("Message", st, {0.5f, 0.5f}, {0, -300}, {840, 110}), "Watch to the end to earn your reward.", 40,
              FontStyle::Regular, Color::White());

    RectTransform* frame = MakeRect("Progress", st, {0.5f, 0.5f}, {0, -420}, {760, 56});
    MakeImage(frame, "ui_progress_frame", Image::Type::Sliced)->SetRaycastTarget(false);
    Image* fill = MakeImage(MakeStretched("Fill", frame->transform(), {12, 10}), "ui_progress_fill", Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::OriginHorizontal::Left);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);

    Text* countdown = MakeLabel(MakeRect(kCountdownName, st, {0.5f, 0.5f}, {0, -520}, {860, 90}), "", 44,
                                FontStyle::Bold, Color::White());

    RectTransform* close = MakeRect(kCloseButtonName, t, {1, 1}, {-100, -100}, {130, 130});
    MakeImage(close, "ui_btn_close", Image::Type::Simple);
    // Captures the weak cell instead of this: the overlay can outlive the service until the
    // driver's next Update, and a press in between then does nothing.
    std::weak_ptr<SimulatedRewardedAds*> weak = alive_;
    close->gameObject()->AddComponent<Button>()->onClick.Connect([weak] {
        if (auto s = weak.lock()) (*s)->CloseVideo();
    });

    overlay_ = root;
    // Lets the driver remove the overlay if the service goes away while the video is showing.
    if (GameObject* d = driver_.Get()) d->GetComponent<RewardedAdsDriver>()->overlay = root;
    countdown_ = countdown;
    progress_ = fill;
    RefreshOverlay();
}

void SimulatedRewardedAds::RefreshOverlay() {
    // For a 5 s video with 1.25 s left the bar stands at 1 - 1.25 / 5 = 0.75, and the countdown
    // rounds up to "Reward in 2". A length of 0 shows a full bar instead of dividing by zero.
    if (Image* fill = progress_.Get())
        fill->SetFillAmount(options_.videoSeconds > 0 ? 1.0f - remaining_ / options_.videoSeconds : 1.0f);
    Text* text = countdown_.Get();
    if (!text) return;
    // The text changes once a second, not every frame.
    int second = rewarded_ ? 0 : static_cast<int>(std::ceil(remaining_));
    if (second == lastShownSecond_) return;
    lastShownSecond_ = second;
    text->SetText(rewarded_ ? "Reward earned! You can close the video now." : "Reward in " + std::to_string(second));
}

// ---- ManualRewardedAds ----

void ManualRewardedAds::LoadAd(const AdRequest& /*request*/, std::string_view adUnitId) {
    // Only records the request; no event fires until FinishLoad or FailLoad is called.
    ++loadCount;
    loading = true;
    lastAdUnitId = std::string(adUnitId);
}

void ManualRewardedAds::Show() {
    // Counts attempts, including those made with nothing loaded, which end at the next line
    // without an event.
    ++showCount;
    if (!loaded) return;
    // One load serves one showing. The flags change before the event, so a handler sees the new
    // state.
    loaded = false;
    showing = true;
    onAdOpening.Invoke();
}

// Does not ask whether LoadAd was called, so a caller can put the service into the loaded state
// directly.
void ManualRewardedAds::FinishLoad() {
    loading = false;
    loaded = true;
    onAdLoaded.Invoke();
}

void ManualRewardedAds::FailLoad(const std::string& message) {
    loading = false;
    // Also discards a video that was loaded earlier, so a following Show does nothing.
    loaded = false;
    onAdFailedToLoad.Invoke(message);
}

// Changes no flag and checks none: the reward can be sent at any point and more than once, and the
// video still has to be closed with Close.
void ManualRewardedAds::EarnReward(const AdReward& reward) { onAdRewarded.Invoke(reward); }

// Fires onAdClosed even if nothing was showing.
void ManualRewardedAds::Close() {
    showing = false;
    onAdClosed.Invoke();
}

}  // namespace vex
