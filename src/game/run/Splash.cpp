/*
 * Starts the logo fade and a timer that loads the next scene; the timer outlasts the fade by a
 * second, so the full logo stays visible.
 */
#include "game/run/Splash.h"

#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace vexgame {

void Splash::Start() {
    if (vex::Image* image = logo.Get()) vex::UiTweens::Fade(image, 1.0f, kLogoFadeSeconds);
    vex::Time::SetTargetFrameRate(30);
    vex::Time::SetSleepTimeout(vex::Time::kSleepNever);
    Invoke([this] { LoadScene(); }, kSeconds);
}

void Splash::LoadScene() { vex::SceneManager::LoadScene(kNextBuildIndex); }

}  // namespace vexgame
