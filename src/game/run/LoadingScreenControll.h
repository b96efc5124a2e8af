#pragma once
// LoadingScreenControll (spelled so): the loading scene's script. One second after the scene
// starts it loads "GameScene" in the background without letting it take over, shows the
// load's progress on a bar and as a percentage, and changes the tip every 2 to 4.5 seconds
// (the tips are shuffled first when there are several). The load stops at 90 % until the
// loading scene has lasted more than 5 seconds; then the bar fills, the text reads "100%",
// and 0.3 seconds later the game scene takes over. The loading scene therefore lasts at
// least 5.3 seconds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vex {
class AsyncOperation;
class Image;
class Text;
}  // namespace vex

namespace vexgame {

class LoadingScreenControll : public vex::Component {
public:
    // The background load of the game scene, once started.
    std::shared_ptr<vex::AsyncOperation> asyncLoad;
    // The progress bar (filled by amount), the percentage and the tip.
    vex::Ref<vex::Image> filledImage;
    vex::Ref<vex::Text> ratioText;
    vex::Ref<vex::Text> loadingText;
    // The tips (scene data).
    std::vector<std::string> loadingMessages;
    // The next tip to show.
    int loadingMessageIndex = 0;
    // Seconds since the scene started at which the next tip is due.
    float textTimer = 0;

    static constexpr const char* kGameSceneName = "GameScene";
    static constexpr float kFirstWait = 1.0f;
    static constexpr float kMinimumSeconds = 5.0f;
    static constexpr float kActivationDelay = 0.3f;
    static constexpr float kTipMinSeconds = 2.0f;
    static constexpr float kTipMaxSeconds = 4.5f;

    // The loading routine.
    vex::Routine LoadingScreen();

protected:
    void Start() override;

private:
    void ShowTip(int index);
};

}  // namespace vexgame
