/*
 * Runs the loading scene as one coroutine that polls the background load each frame and updates
 * the bar, percentage and tips. Start prepares the tips before launching it, because both use
 * loadingMessageIndex and textTimer.
 */
#include "game/run/LoadingScreenControll.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/Constants.h"

namespace vexgame {

void LoadingScreenControll::Start() {
    // With a single tip the index and timer stay 0, so the loop in LoadingScreen shows it instead;
    // with none, nothing is shown.
    if (loadingMessages.size() > 1) {
        Constants::Shuffle(loadingMessages, 0);
        ShowTip(0);
        loadingMessageIndex = 1;
        textTimer = vex::Random::Range(kTipMinSeconds, kTipMaxSeconds);
    }
    StartCoroutine(LoadingScreen());
}

void LoadingScreenControll::ShowTip(int index) {
    if (vex::Text* text = loadingText.Get()) text->SetText(loadingMessages[static_cast<size_t>(index)]);
}

vex::Routine LoadingScreenControll::LoadingScreen() {
    co_await vex::WaitForSeconds(kFirstWait);
    asyncLoad = vex::SceneManager::LoadSceneAsync(kGameSceneName);
    // Holds the loaded scene back, so isDone() stays false and the loop is left through the
    // co_return below.
    asyncLoad->allowSceneActivation = false;
    int shownPercent = -1;
    while (!asyncLoad->isDone()) {
        const float progress = asyncLoad->progress();
        if (vex::Image* bar = filledImage.Get()) bar->SetFillAmount(progress);
        // The text changes only when the whole percentage does.
        const int percent = static_cast<int>(progress * 100.0f);
        if (percent != shownPercent) {
            shownPercent = percent;
            if (vex::Text* text = ratioText.Get()) text->SetText(std::to_string(percent) + "%");
        }
        if (progress >= 0.9f && vex::Time::timeSinceLevelLoad() > kMinimumSeconds) {
            if (vex::Image* bar = filledImage.Get()) bar->SetFillAmount(1.0f);
            if (vex::Text* text = ratioText.Get()) text->SetText("100%");
            co_await vex::WaitForSeconds(kActivationDelay);
            asyncLoad->allowSceneActivation = true;
            co_return;
        }
        if (loadingMessageIndex < static_cast<int>(loadingMessages.size()) &&
            vex::Time::timeSinceLevelLoad() > textTimer) {
            // Added to the old due time, not the current time, so a late frame does not shift
            // later tips: due at 3.0 and seen at 3.1, a draw of 2.5 gives 5.5.
            textTimer += vex::Random::Range(kTipMinSeconds, kTipMaxSeconds);
            ShowTip(loadingMessageIndex);
            ++loadingMessageIndex;
        }
        co_await vex::NextFrame();
    }
}

}  // namespace vexgame
