/*
 * Checks the order in which the renderer draws sprites: by sorting layer, then by order number,
 * then by place in the hierarchy, with a sorting group taking one place for its whole subtree.
 * Most tests build a small scene and compare the names in the renderer's draw list with a
 * written-out list, which needs no camera and no frame. The last test draws a frame instead and
 * looks at what reached the backend. Creation order matters in these scenes, because it settles
 * ties.
 */
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/SortingGroup.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

class DrawOrder : public RenderTest {
protected:
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        Renderer::DrawListNames(out);
        return out;
    }
    // The layer and order set here place the whole subtree among outside objects; the members' own
    // values sort them only against each other.
    static SortingGroup* Group(GameObject* go, const char* layer, int order) {
        auto* g = go->AddComponent<SortingGroup>();
        g->SetSortingLayerName(layer);
        g->SetSortingOrder(order);
        return g;
    }
};

struct Placed {
    const char* name;
    const char* layer;
    int order;
};

TEST_F(DrawOrder, LayerThenOrderThenHierarchy) {
    // Created in this order, so hierarchy order is the table's order.
    const Placed table[] = {
        {"ui", "UI-World", -50},       {"front", "Foreground", 0}, {"late-default", "Default", 3},
        {"back2", "Background", 7},    {"tie-a", "Default", 1},    {"back1", "Background", -2},
        {"tie-b", "Default", 1},       {"neg", "Default", -1},
    };
    // The layers run Background, Default, Foreground, UI-World and outrank the order, so "ui"
    // comes last despite its -50. "tie-a" and "tie-b" share Default 1, and only their creation
    // order separates them.
    for (auto& p : table) MakeSprite(p.name, nullptr, p.layer, p.order);
    const std::vector<std::string> expected = {"back1", "back2", "neg", "tie-a", "tie-b", "late-default", "front", "ui"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(DrawOrder, ChildrenFollowDepthFirstHierarchyWhenTied) {
    auto* a = MakeSprite("a");
    MakeSprite("a1", a->transform());
    auto* a2 = MakeSprite("a2", a->transform());
    MakeSprite("a2x", a2->transform());
    MakeSprite("b");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a1", "a2", "a2x", "b"}));

    // Reordering siblings reorders the drawing.
    a2->transform()->SetAsFirstSibling();
    // a2 takes its child a2x along, so both pass a1, while the parent a still draws before its
    // children.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a2", "a2x", "a1", "b"}));
}

TEST_F(DrawOrder, SortingGroupDrawsItsSubtreeAsOneUnit) {
    // Two enemies, each a sorting group whose pieces have wildly different orders: the
    // pieces of one enemy must never interleave with the other's, whatever their orders.
    auto* lower = GameObject::Create("Lower");
    Group(lower, "Default", 132);
    auto* upper = GameObject::Create("Upper");
    Group(upper, "Default", 20);
    for (GameObject* enemy : {lower, upper}) {
        // On its own a Background sprite would draw before the Default ones. Inside the group the
        // layer counts only against body and head, so Lower/shadow still draws after "between".
        MakeSprite(enemy->name() + "/shadow", enemy->transform(), "Background", -10);
        MakeSprite(enemy->name() + "/body", enemy->transform(), "Default", 5);
        MakeSprite(enemy->name() + "/head", enemy->transform(), "Default", 6);
    }
    // A loose sprite between the two groups' orders, and one on the foreground layer.
    MakeSprite("between", nullptr, "Default", 50);
    MakeSprite("overlay", nullptr, "Foreground", -1000);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Upper/shadow", "Upper/body", "Upper/head", "between",
                                                 "Lower/shadow", "Lower/body", "Lower/head", "overlay"}));

    // Raising the upper enemy's order above the lower one moves its whole body in front.
    upper->GetComponent<SortingGroup>()->SetSortingOrder(200);
    EXPECT_EQ(Names(), (std::vector<std::string>{"between", "Lower/shadow", "Lower/body", "Lower/head",
                                                 "Upper/shadow", "Upper/body", "Upper/head", "overlay"}));
}

TEST_F(DrawOrder, NestedGroupsAndTheGroupObjectsOwnRenderer) {
    auto* root = MakeSprite("root", nullptr, "Default", 10);
    // The object's own renderer becomes a member of its group: root's 10 sorts it after the
    // sibling's 0, while against "outside" the group's 0 counts.
    Group(root->gameObject(), "Default", 0);
    auto* inner = GameObject::Create("inner", root->transform());
    Group(inner, "Default", -5);
    // 100 and -100 count only inside the inner group, which stands in root's group as one entry at
    // -5.
    MakeSprite("inner/x", inner->transform(), "Default", 100);
    MakeSprite("inner/y", inner->transform(), "Default", -100);
    MakeSprite("sibling", root->transform(), "Default", 0);
    MakeSprite("outside", nullptr, "Default", 1);
    // root's group (order 0) precedes "outside" (1); inside it: inner group (-5), sibling (0), root (10).
    EXPECT_EQ(Names(), (std::vector<std::string>{"inner/y", "inner/x", "sibling", "root", "outside"}));
}

TEST_F(DrawOrder, InactiveObjectsDisabledRenderersAndDisabledGroupsAreHandled) {
    auto* hidden = MakeSprite("hidden");
    auto* child = MakeSprite("child-of-hidden", hidden->transform());
    (void)child;
    auto* off = MakeSprite("off");
    auto* grouped = GameObject::Create("grouped");
    auto* g = Group(grouped, "Default", 99);
    MakeSprite("member", grouped->transform(), "Default", 0);
    MakeSprite("plain", nullptr, "Default", 1);

    // Deactivating the object also removes its child from the list, while disabling a renderer
    // removes just that one.
    hidden->gameObject()->SetActive(false);
    off->SetEnabled(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"plain", "member"}));

    // A disabled group no longer binds its members: "member" sorts by its own order 0.
    g->SetEnabled(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"member", "plain"}));
}

TEST_F(DrawOrder, UnknownLayerIsLoggedAndSortedAsDefault) {
    MakeSprite("bg", nullptr, "Background", 0);
    auto* odd = MakeSprite("odd", nullptr, "NoSuchLayer", 0);
    MakeSprite("fg", nullptr, "Foreground", 0);
    EXPECT_TRUE(Log::Contains("NoSuchLayer"));
    // The unknown name is kept as given; only the sorting falls back to Default, between "bg" and
    // "fg".
    EXPECT_EQ(odd->sortingLayerName(), "NoSuchLayer");
    EXPECT_EQ(Names(), (std::vector<std::string>{"bg", "odd", "fg"}));
}

TEST_F(DrawOrder, BackendReceivesSpritesInDrawOrderAndSkipsThoseWithoutPictures) {
    MakeCamera();
    Sprite* red = Sprites::AddSvg("red", rendertest::BoxSvg(100, 100, "#ff0000"));
    Sprite* blue = Sprites::AddSvg("blue", rendertest::BoxSvg(100, 100, "#0000ff"));
    auto* front = MakeSprite("front", nullptr, "Default", 5, red);
    front->SetColor({1, 0, 0, 1});
    auto* back = MakeSprite("back", nullptr, "Default", -5, blue);
    back->SetColor({0, 0, 1, 1});
    MakeSprite("empty", nullptr, "Default", 0, nullptr);
    Renderer::DrawFrame();
    const auto& draws = Null().draws();
    ASSERT_EQ(draws.size(), 2u);
    // The tints tell the two records apart: order -5 goes first although it was created second.
    EXPECT_EQ(draws[0].first.b, 255);  // back (blue) first
    EXPECT_EQ(draws[1].first.r, 255);
    EXPECT_NE(draws[0].texture, draws[1].texture);
}

}  // namespace
