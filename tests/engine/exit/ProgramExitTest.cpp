// A program may end with a scene still loaded (a benchmark, a crash-free early return): the
// objects torn down then still unregister from the canvas, button, camera, event-system and
// navigation registries. Under the sanitizers this program fails at exit if they cannot.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMap.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

TEST(ProgramExit, ASceneLeftLoadedAtExitIsTornDownAfterTheRegistries) {
    vex::GameObject::Create("EventSystem")->AddComponent<vex::EventSystem>();
    auto* cam = vex::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<vex::Camera>();
    vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
    auto* rt = vex::RectTransform::Create("Button", canvas->transform());
    rt->gameObject()->AddComponent<vex::Image>();
    rt->gameObject()->AddComponent<vex::Button>();
    vex::GameObject::Create("NavMap")->AddComponent<vex::NavMap>();
    vex::GameObject::Create("Rock")->AddComponent<vex::NavObstacle>();
    EXPECT_EQ(vex::Canvas::all().size(), 1u);
    EXPECT_EQ(vex::Button::all().size(), 1u);
    EXPECT_EQ(vex::Camera::main(), cam->GetComponent<vex::Camera>());
    // Nothing is unloaded here on purpose: the program's exit does it.
}
