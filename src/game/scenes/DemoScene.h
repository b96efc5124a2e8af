#pragma once
// The demo scene: a few moving objects, a tween, a routine and a button that prove the frame
// loop, drawing and input until the real scenes take its place.
namespace vexgame {

void BuildDemoScene();

}  // namespace vexgame
