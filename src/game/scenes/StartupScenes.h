#pragma once
// The two start-up scenes, as a scene file would hold them. The splash (build index 0) shows
// the logo and the title on a dark ground and holds the objects that live for the whole run:
// the audio facade, the rewarded-video front end, the remote tuning holder and the analytics
// sender. The loading scene (build index 1) shows the logo, a castle on a meadow, the tips
// from assets/content/LoadingTips.json, the progress bar and its percentage, while the game
// scene ("GameScene", registered next) loads behind it.
#include <string>
#include <string_view>
#include <vector>

namespace vexgame {

inline constexpr const char* kSplashSceneName = "SplashScene";
inline constexpr const char* kLoadingSceneName = "LoadingScene";

// Registers the splash and the loading scene; call it before any other scene is registered.
void RegisterStartupScenes();
void BuildSplashScene();
void BuildLoadingScene();

// The tips of a content asset ({"loadingMessages": [text, ...]}); nothing (logged) when the
// asset is missing or not of that shape.
std::vector<std::string> LoadLoadingTips(std::string_view assetName = "content/LoadingTips");

}  // namespace vexgame
