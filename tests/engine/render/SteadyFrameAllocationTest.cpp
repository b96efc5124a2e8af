// Once warmed up, drawing a steady frame (sprites in sorting groups, particles, a line, a
// trail, world text, animators switching frames) must not allocate on the heap. Counts
// every heap allocation of the steady stretch.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "RenderTestSupport.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "support/HeapCounter.h"


using namespace vex;

namespace {

// Runs on the null backend that RenderTest sets up, so the count covers the engine's own work and
// not a real graphics library.
class SteadyFrame : public rendertest::RenderTest {};

TEST_F(SteadyFrame, DrawingAndAnimatingAllocateNothing) {
    MakeCamera();
    Sprites::AddSvg("a", rendertest::BoxSvg(40, 40, "#f00"));
    Sprites::AddSvg("b", rendertest::BoxSvg(40, 40, "#0f0"));
    Sprites::AddSet("Walk", {"a", "b"});
    auto controller = std::make_shared<AnimatorController>("Walker");
    controller->AddBool("Walk");
    // Body is the name of the child created under each enemy below; that child gets no sprite of
    // its own, because the animator supplies it from the Walk set.
    controller->AddState("Idle").AddFrames("Walk", 1, "Body");
    controller->AddState("Walk").AddFrames("Walk", 20, "Body");
    controller->AddTransition("Idle", "Walk").If("Walk");
    controller->AddTransition("Walk", "Idle").IfNot("Walk");

    std::vector<Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        auto* enemy = GameObject::Create("Enemy");
        enemy->transform()->SetPosition({-2.0f + 0.2f * i, 0.3f * (i % 7) - 1, 0});
        // Orders fall as enemies are created, so drawing order is the reverse of creation order
        // and the sorting has real work to do.
        enemy->AddComponent<SortingGroup>()->SetSortingOrder(100 - i);
        MakeSprite("Body", enemy->transform(), "Default", 1);
        MakeSprite("Shadow", enemy->transform(), "Background", 0, Sprites::Get("a"));
        auto* a = enemy->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    auto* fx = GameObject::Create("Sparkles")->AddComponent<ParticleSystem>();
    fx->rateOverTime = 50;
    fx->startLifetime = 0.5f;
    auto* line = GameObject::Create("Bolt")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 1, 0}});
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    auto* label = GameObject::Create("TowerLevel")->AddComponent<TextMesh>();
    label->SetText("7");

    auto frame = [&](int n) {
        for (auto* a : animators) {
            // Walk is on for 20 frames and off for 20, so both transitions keep happening in the
            // counted stretch as well.
            a->SetBool("Walk", n % 40 < 20);
            a->Step(1.0f / 60);
        }
        fx->Simulate(1.0f / 60);
        // The trail runs for 30 frames and then jumps back to its start, which makes it drop and
        // add points continually.
        trail->transform()->SetPosition({0.05f * static_cast<float>(n % 30), 0, 0});
        trail->Record();
        Renderer::DrawFrame();
    };
    // Two seconds, four times a particle's life of half a second, so the particle count has
    // levelled off. It also holds three full walk cycles and four trail runs, so buffers have met
    // their largest load before counting starts.
    for (int n = 0; n < 120; ++n) frame(n);  // warm up: caches, pools, buffers
    EXPECT_EQ(vextest::CountAllocations([&] {
                  // Continues at 120, a multiple of both 40 and 30, so the counted frames repeat
                  // the warm-up's pattern.
                  for (int n = 120; n < 240; ++n) frame(n);
              }),
              0);
    // Guards against a pass by drawing nothing: the enemies alone give 20 x 2 = 40 sprites, and
    // the effects and the label must add to that.
    EXPECT_GT(Null().draws().size(), 40u);
}

}  // namespace
