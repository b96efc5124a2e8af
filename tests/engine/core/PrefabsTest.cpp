/*
 * Checks that a prefab function registered under a name can be loaded and instantiated, that an
 * unknown name gives null, and that registering a name again replaces the earlier function.
 */
#include "engine/core/Prefabs.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace vex;

namespace {

class PrefabsTest : public vextest::EngineTest {
protected:
    // The registry is static, so names left in it would carry over into later tests.
    void TearDown() override {
        Prefabs::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(PrefabsTest, RegisteredTemplateBuildsUnderTheGivenParent) {
    Prefabs::Register("Towers/Tower", [](Transform* parent) { return GameObject::Create("Tower", parent); });
    GameObject* holder = GameObject::Create("Holder");
    const Prefab* prefab = Prefabs::Load("Towers/Tower");
    ASSERT_NE(prefab, nullptr);
    GameObject* made = Instantiate(*prefab, holder->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), holder->transform());
}

TEST_F(PrefabsTest, UnknownNameIsNullAndReRegisteringReplaces) {
    EXPECT_EQ(Prefabs::Load("Towers/Missing"), nullptr);
    Prefabs::Register("Fx", [](Transform* p) { return GameObject::Create("First", p); });
    // The two functions differ only in the name they give their object, which shows which one was
    // kept.
    Prefabs::Register("Fx", [](Transform* p) { return GameObject::Create("Second", p); });
    GameObject* made = Instantiate(*Prefabs::Load("Fx"));
    EXPECT_EQ(made->name(), "Second");
}

}  // namespace
