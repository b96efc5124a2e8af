#include "game/scenes/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace vexgame {
namespace {

using namespace vex;

// Announces each passing second of game time, so a headless run shows the loop running.
class Heartbeat : public Component {
public:
    int beats = 0;

protected:
    void Start() override { StartCoroutine(Beat()); }

private:
    Routine Beat() {
        while (true) {
            co_await WaitForSeconds(1.0f);
            ++beats;
            Log::Info("Demo heartbeat " + std::to_string(beats));
        }
    }
};

// Walks back and forth across the field.
class Patrol : public Component {
public:
    float speed = 1.0f;
    float halfWidth = 2.5f;

protected:
    void Update() override {
        Vector3 p = transform()->position();
        p.x += speed * dir_ * Time::deltaTime();
        if (p.x > halfWidth) { p.x = halfWidth; dir_ = -1; }
        if (p.x < -halfWidth) { p.x = -halfWidth; dir_ = 1; }
        transform()->SetPosition(p);
    }

private:
    float dir_ = 1;
};

}  // namespace

void BuildDemoScene() {
    auto* root = GameObject::Create("Demo");
    root->AddComponent<Heartbeat>();
    for (int i = 0; i < 3; ++i) {
        auto* walker = GameObject::Create("Walker" + std::to_string(i), root->transform());
        walker->transform()->SetPosition({-2.0f + 2.0f * static_cast<float>(i), 2.0f - 1.5f * static_cast<float>(i), 0});
        walker->AddComponent<Patrol>()->speed = 0.8f + 0.4f * static_cast<float>(i);
    }
}

}  // namespace vexgame
