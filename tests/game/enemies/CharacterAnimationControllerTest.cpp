// The two views of an enemy: logical states on both animators, the view and mirror for the
// walking direction, the replay on the view that becomes visible, and the list of pieces.
#include "game/enemies/CharacterAnimationController.h"

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyBody.h"
#include "support/EngineFixture.h"

namespace {

using vexgame::CharacterAnimationController;
using vexgame::EnemyBody;

// Puts a soldier's body through state calls such as Walk and Death and through direction changes,
// then reads back what both of its animators, its two view objects and its scale hold. The views
// are indexed alike in the animator and direction lists, 0 for front and 1 for side. Table rows
// share one controller, so a row starts from whatever the row before left behind. Triggers stay
// pending until an animator plays them, which is why the tests clear them before the call under
// test and mostly check without stepping a frame. The last test builds its own bare hierarchy
// instead of the soldier.
constexpr int kFront = 0;
constexpr int kSide = 1;

class CharacterAnimationControllerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Component set-up waits until this scope closes, so the scale assigned below is already
        // in place when the controller records it.
        vex::ConstructionScope scope;
        enemy = vex::GameObject::Create("Enemy");
        body = EnemyBody(EnemyBody::Soldier('a')).Build(enemy->transform());
        // A scale other than 1 lets the mirroring test tell a kept size from one that was reset:
        // left must give -1.25, not -1.
        body->transform()->SetLocalScale({1.25f, 1.25f, 1});
        animation = body->GetComponent<CharacterAnimationController>();
    }
    vex::Animator* AnimatorOf(int view) const { return animation->animators[static_cast<size_t>(view)].Get(); }
    bool Shown(int view) const { return animation->directions[static_cast<size_t>(view)]->activeSelf(); }
    // "Spawn" and "spawn" are separate parameters: the state call fires the first and the replay
    // on a view change fires the second. Both are cleared so that a later check sees just what the
    // next call fired.
    void ForgetTriggers() const {
        for (int v : {kFront, kSide})
            for (const char* t : {"Spawn", "spawn", "Death"}) AnimatorOf(v)->ResetTrigger(t);
    }
    vex::GameObject* enemy = nullptr;
    vex::GameObject* body = nullptr;
    CharacterAnimationController* animation = nullptr;
};

TEST_F(CharacterAnimationControllerTest, SetUpFindsBothAnimatorsAndTheScale) {
    // The body was scaled after it was built, so the set-up ran at the end of the scope.
    ASSERT_NE(AnimatorOf(kFront), nullptr);
    ASSERT_NE(AnimatorOf(kSide), nullptr);
    EXPECT_NE(AnimatorOf(kFront), AnimatorOf(kSide));
    EXPECT_EQ(animation->firstScale, vex::Vector2(1.25f, 1.25f));
    // 10 lies outside the directions used here (-1, 0 and 1), so the first SetDirection differs
    // from the cached value whatever it is given.
    EXPECT_EQ(animation->cachedDirection, 10);
}

TEST_F(CharacterAnimationControllerTest, LogicalStatesReachBothAnimators) {
    struct Case {
        const char* op;
        std::function<void(CharacterAnimationController*)> call;
        bool walkParam, attackParam;
        const char* trigger;  // fired on both, or nullptr
        bool walk, death, spawn, attack;
    };
    // The rows run in order on one controller. The spawn flag expected in the Walk and Attack rows
    // is already set by the first row, and Death then clears it along with the others, so moving a
    // row changes what it starts from.
    const Case cases[] = {
        {"SpawnAndIdle", [](auto* a) { a->SpawnAndIdle(); }, false, false, "Spawn", false, false, true, false},
        {"Walk", [](auto* a) { a->Walk(); }, true, false, nullptr, true, false, true, false},
        {"Attack", [](auto* a) { a->Attack(); }, false, true, nullptr, false, false, true, true},
        {"Death", [](auto* a) { a->Death(); }, false, false, "Death", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ForgetTriggers();
        c.call(animation);
        for (int v : {kFront, kSide}) {
            EXPECT_EQ(AnimatorOf(v)->GetBool("Walk"), c.walkParam);
            EXPECT_EQ(AnimatorOf(v)->GetBool("Attack"), c.attackParam);
            // Walk and Attack have a null trigger. The && stops before a string_view is built from
            // it, which would be undefined behaviour, and both triggers are then expected to be
            // unset.
            for (const char* t : {"Spawn", "Death"})
                EXPECT_EQ(AnimatorOf(v)->GetTrigger(t), c.trigger && std::string_view(c.trigger) == t) << t;
        }
        EXPECT_EQ(animation->walk, c.walk);
        EXPECT_EQ(animation->death, c.death);
        EXPECT_EQ(animation->spawn, c.spawn);
        EXPECT_EQ(animation->attack, c.attack);
    }
}

TEST_F(CharacterAnimationControllerTest, DirectionChoosesTheViewAndMirrorsTheSideViewForLeft) {
    struct Case {
        bool canFlipable;
        int direction;
        bool front, side;
        float scaleX;
    };
    // Neighbouring rows differ in direction, so none is skipped as a repeat. Going from -1 to 0
    // with flipping on checks that the front view gets its positive width back: -1.25 becomes
    // 1.25. With flipping off, left still selects the side view but leaves the width positive.
    const Case cases[] = {
        {true, -1, false, true, -1.25f}, {true, 1, false, true, 1.25f},  {true, 0, true, false, 1.25f},
        {true, -1, false, true, -1.25f}, {true, 0, true, false, 1.25f},  {false, -1, false, true, 1.25f},
        {false, 1, false, true, 1.25f},  {false, 0, true, false, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip " << c.canFlipable << " direction " << c.direction);
        // The flag has to be set before the call, because SetDirection is what applies the mirror
        // to the body's scale.
        animation->canFlipable = c.canFlipable;
        animation->SetDirection(c.direction);
        EXPECT_EQ(Shown(kFront), c.front);
        EXPECT_EQ(Shown(kSide), c.side);
        EXPECT_FLOAT_EQ(body->transform()->localScale().x, c.scaleX);
        EXPECT_FLOAT_EQ(body->transform()->localScale().y, 1.25f);
        // The hidden animator receives the direction too, so the parameter is checked on both and
        // not just on the visible view.
        for (int v : {kFront, kSide}) EXPECT_EQ(AnimatorOf(v)->GetInteger("Direction"), c.direction);
        EXPECT_EQ(animation->cachedDirection, c.direction);
    }
}

TEST_F(CharacterAnimationControllerTest, TheFirstDirectionAlwaysAppliesAndARepeatChangesNothing) {
    // Both views showing and the parameter off its value: the first call, even with the
    // default direction 0, puts everything in place.
    animation->directions[kSide]->SetActive(true);
    AnimatorOf(kFront)->SetInteger("Direction", 5);
    // Gives the controller a spawned state to replay. Its own triggers are cleared on the next
    // line, so the "spawn" found after SetDirection can come from nothing but the replay.
    animation->SpawnAndIdle();
    ForgetTriggers();
    animation->SetDirection(0);
    EXPECT_TRUE(Shown(kFront));
    EXPECT_FALSE(Shown(kSide));
    EXPECT_EQ(AnimatorOf(kFront)->GetInteger("Direction"), 0);
    EXPECT_TRUE(AnimatorOf(kFront)->GetTrigger("spawn"));

    // The same direction again leaves the animators alone.
    ForgetTriggers();
    // 7 is a marker that is no direction. If the repeated call wrote the parameter again, it would
    // read 0 afterwards.
    AnimatorOf(kFront)->SetInteger("Direction", 7);
    animation->SetDirection(0);
    EXPECT_FALSE(AnimatorOf(kFront)->GetTrigger("spawn"));
    EXPECT_EQ(AnimatorOf(kFront)->GetInteger("Direction"), 7);
}

TEST_F(CharacterAnimationControllerTest, TheViewThatBecomesVisibleReplaysTheState) {
    struct Case {
        const char* what;
        std::function<void(CharacterAnimationController*)> state;
        int from, to;
        bool walk, attack, death, spawn;
    };
    const Case cases[] = {
        {"walking turns right", [](auto* a) { a->SpawnAndIdle(); a->Walk(); }, 0, 1, true, false, false, true},
        {"attacking turns left", [](auto* a) { a->Attack(); }, 0, -1, false, true, false, true},
        {"idle turns right", [](auto* a) { a->SpawnAndIdle(); }, 0, 1, false, false, false, true},
        {"dead faces the viewer", [](auto* a) { a->Death(); }, 1, 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moving to the starting view may itself replay the previous row's state, so this comes
        // before the state call and before the triggers are cleared.
        animation->SetDirection(c.from);
        c.state(animation);
        // Scramble what the state operation put on the animators: only the replay may restore it.
        ForgetTriggers();
        // Both bools are set to the opposite of what the row expects. For the walking row, Walk
        // becomes false on both views; the replay must turn it true on the shown one, while the
        // hidden one keeps false.
        for (int v : {kFront, kSide}) {
            AnimatorOf(v)->SetBool("Walk", !c.walk);
            AnimatorOf(v)->SetBool("Attack", !c.attack);
        }
        animation->SetDirection(c.to);
        // Left and right share the side view, so any direction other than 0 shows kSide.
        vex::Animator* shown = AnimatorOf(c.to == 0 ? kFront : kSide);
        vex::Animator* hidden = AnimatorOf(c.to == 0 ? kSide : kFront);
        EXPECT_EQ(shown->GetBool("Walk"), c.walk);
        EXPECT_EQ(shown->GetBool("Attack"), c.attack);
        EXPECT_EQ(shown->GetTrigger("Death"), c.death);
        EXPECT_EQ(shown->GetTrigger("spawn"), c.spawn);
        EXPECT_FALSE(shown->GetTrigger("Spawn"));  // the replay fires the lower-case one
        EXPECT_FALSE(hidden->GetTrigger("spawn"));
        EXPECT_FALSE(hidden->GetTrigger("Death"));
        // Still the scrambled value, which proves that the replay leaves the view being hidden
        // alone.
        EXPECT_EQ(hidden->GetBool("Walk"), !c.walk);
    }
}

TEST_F(CharacterAnimationControllerTest, TheViewsPlayTheLogicalState) {
    animation->SetDirection(0);
    animation->SpawnAndIdle();
    Step();
    EXPECT_TRUE(AnimatorOf(kFront)->IsInState("Idle"));
    animation->Walk();
    Step();
    EXPECT_TRUE(AnimatorOf(kFront)->IsInState("Walk"));
    animation->SetDirection(1);
    // The side view was inactive until now and has to reach Walk from the replayed parameters, so
    // it gets two steps where a view already on show gets one.
    Step(2);
    EXPECT_TRUE(AnimatorOf(kSide)->IsInState("Walk"));
    animation->Attack();
    Step();
    EXPECT_TRUE(AnimatorOf(kSide)->IsInState("Attack"));
    animation->Death();
    Step();
    EXPECT_TRUE(AnimatorOf(kSide)->IsInState("Death"));
}

TEST_F(CharacterAnimationControllerTest, TheLatestLogicalStateWinsOverATriggerAHiddenViewMissed) {
    // Dies walking sideways: the hidden front view keeps the death it never played...
    animation->SetDirection(1);
    animation->SpawnAndIdle();
    animation->Walk();
    Step();
    animation->Death();
    Step();
    ASSERT_TRUE(AnimatorOf(kSide)->IsInState("Death"));
    // The precondition for the rest of the test: an inactive animator does not consume its
    // trigger, so the front view still holds the death after a step.
    ASSERT_TRUE(AnimatorOf(kFront)->GetTrigger("Death"));
    // ...until it is spawned again: then neither view holds a death any more.
    animation->SpawnAndIdle();
    EXPECT_FALSE(AnimatorOf(kFront)->GetTrigger("Death"));
    EXPECT_FALSE(AnimatorOf(kSide)->GetTrigger("Death"));
    // Were the old death still pending, the front view could play it on becoming visible instead
    // of going to Idle.
    animation->SetDirection(0);
    Step(2);
    EXPECT_TRUE(AnimatorOf(kFront)->IsInState("Idle"));

    // Likewise a spawn the hidden view never played does not outlive a death.
    animation->SpawnAndIdle();
    ASSERT_TRUE(AnimatorOf(kSide)->GetTrigger("Spawn"));
    animation->Death();
    EXPECT_FALSE(AnimatorOf(kSide)->GetTrigger("Spawn"));
    animation->SetDirection(1);
    Step(2);
    EXPECT_TRUE(AnimatorOf(kSide)->IsInState("Death"));
}

// A hand-made hierarchy: the front view has nested pieces, the side view two.
TEST(CharacterAnimationControllerPieces, AllSpritesAreFrontThenSideEachDepthFirstAndBuiltOnce) {
    // This is a plain TEST without the fixture, so it resets the engine itself, here and at the
    // end.
    vextest::ResetEngine();
    vex::ConstructionScope scope;
    vex::GameObject* body = vex::GameObject::Create("Body");
    auto piece = [](const char* name, vex::Transform* parent, bool withSprite = true) {
        vex::GameObject* go = vex::GameObject::Create(name, parent);
        if (withSprite) go->AddComponent<vex::SpriteRenderer>();
        return go;
    };
    vex::GameObject* front = piece("Front", body->transform());
    // Arm, like Side below, has no sprite. It must be missing from the list while the pieces
    // beneath it are still found.
    vex::GameObject* arm = piece("Arm", front->transform(), false);
    piece("Hand", arm->transform());
    piece("Sword", piece("Fist", arm->transform())->transform());
    piece("Head", front->transform());
    vex::GameObject* side = piece("Side", body->transform(), false);
    piece("Torso", side->transform());
    piece("Cape", side->transform());
    // An inactive view still has to contribute its pieces, since one of the two views is normally
    // hidden.
    side->SetActive(false);
    auto* animation = body->AddComponent<CharacterAnimationController>();
    animation->directions = {front, side};

    const auto& all = animation->GetAllSprites();
    std::vector<std::string> names;
    for (const auto& r : all) names.push_back(r->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Hand", "Fist", "Sword", "Head", "Torso", "Cape"}));
    EXPECT_EQ(animation->frontSprites.size(), 5u);
    EXPECT_EQ(animation->sideSprites.size(), 2u);

    // Hat arrives after the list was built. The size stays at 5 + 2 = 7, so pieces added later are
    // not picked up.
    piece("Hat", front->transform());
    const auto& again = animation->GetAllSprites();
    EXPECT_EQ(&again, &all);
    EXPECT_EQ(again.size(), 7u);
    vextest::ResetEngine();
}

}  // namespace
