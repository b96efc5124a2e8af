// Lookups by type answer as dynamic_cast does, also once the answer for a concrete type is
// remembered, for bases, interfaces beside the component (at either side of it in memory),
// unrelated types, and more concrete types than the memory has room for.
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace vex;

namespace {

class Shape : public Component {
public:
    int corners = 0;
};
class Round : public Shape {};

// An interface a component may have beside Component.
class Tappable {
public:
    virtual ~Tappable() = default;
    virtual int Tap() = 0;
};
// The interface after the component part...
class Button : public Component, public Tappable {
public:
    int Tap() override { return 1; }
};
// ...and before it, so the interface lies below the component part.
class Badge : public Tappable, public Shape {
public:
    int Tap() override { return 2; }
};
class Plain : public Component {};

// Many concrete types, more than the remembered answers have room for.
template <int N> class Numbered : public Shape {};

template <class T> void ExpectLikeDynamicCast(Component* c, const char* what) {
    // Asked three times: the first answer is worked out, the later ones remembered.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << ", round " << round;
        const Component* constant = c;
        EXPECT_EQ(ComponentCast<T>(constant), dynamic_cast<const T*>(constant)) << what << ", round " << round;
    }
}

template <int... N> void AddNumbered(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Numbered<N>>(), ...);
}

class ComponentCasts : public vextest::EngineTest {};

TEST_F(ComponentCasts, AnswerAsDynamicCastForBasesInterfacesAndStrangers) {
    GameObject* go = GameObject::Create("Casts");
    std::vector<std::pair<Component*, const char*>> cases = {
        {go->AddComponent<Shape>(), "shape"},   {go->AddComponent<Round>(), "round"},
        {go->AddComponent<Button>(), "button"}, {go->AddComponent<Badge>(), "badge"},
        {go->AddComponent<Plain>(), "plain"},   {go->transform(), "transform"},
    };
    for (auto& [c, what] : cases) {
        ExpectLikeDynamicCast<Component>(c, what);
        ExpectLikeDynamicCast<Shape>(c, what);
        ExpectLikeDynamicCast<Round>(c, what);
        ExpectLikeDynamicCast<Tappable>(c, what);
        ExpectLikeDynamicCast<Button>(c, what);
        ExpectLikeDynamicCast<Badge>(c, what);
        ExpectLikeDynamicCast<Transform>(c, what);
    }
    // The interface found on each side of the component part is the one that answers.
    auto* badge = go->GetComponent<Badge>();
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(ComponentCast<Tappable>(static_cast<Component*>(badge)), static_cast<Tappable*>(badge));
    EXPECT_EQ(ComponentCast<Tappable>(static_cast<Component*>(badge))->Tap(), 2);
    EXPECT_EQ(ComponentCast<Tappable>(static_cast<Component*>(go->GetComponent<Button>()))->Tap(), 1);
    EXPECT_EQ(ComponentCast<Tappable>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentCasts, ManyConcreteTypesStillAnswerRightAfterCrowdingEachOtherOut) {
    GameObject* go = GameObject::Create("Crowd");
    AddNumbered(go, std::make_integer_sequence<int, 80>{});
    go->AddComponent<Button>();
    // Twice over every component: the second pass meets answers the first one left (or
    // slots other types took since).
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : go->components()) {
            EXPECT_EQ(ComponentCast<Shape>(c.get()), dynamic_cast<Shape*>(c.get()));
            EXPECT_EQ(ComponentCast<Tappable>(c.get()), dynamic_cast<Tappable*>(c.get()));
            EXPECT_EQ(ComponentCast<Numbered<41>>(c.get()), dynamic_cast<Numbered<41>*>(c.get()));
        }
    }
    // The object's lookups by type see the same.
    Numbered<41>* wanted = nullptr;
    for (const auto& c : go->components())
        if (auto* n = dynamic_cast<Numbered<41>*>(c.get())) wanted = n;
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(go->GetComponent<Numbered<41>>(), wanted);
    EXPECT_NE(go->GetComponent<Tappable>(), nullptr);
    EXPECT_EQ(go->GetComponent<Round>(), nullptr);
    std::vector<Shape*> shapes;
    go->GetComponents(shapes);
    EXPECT_EQ(shapes.size(), 80u);
}

}  // namespace
