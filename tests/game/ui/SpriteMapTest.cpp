// The shared button looks: the registry and the caption recolouring.
#include "game/ui/SpriteMap.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using vexgame::SpriteMap;

// Builds the registry of button looks together with a caption that carries both a text and a
// shadow. The registry tests check which registry the shared instance pointer names and that the
// sprites and the frame template are filled in. The caption tests call UpgradeTextOperation, which
// picks the usable or unusable look from its flag and changes text and shadow together. It judges
// by the text colour whether there is anything to do, so the tests set that colour first to choose
// the path they want.
class SpriteMapTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        map = SpriteMap::Create(nullptr);
        canvas = vex::Canvas::Create("Canvas");
        caption = vex::RectTransform::Create("Caption", canvas->transform())->gameObject()->AddComponent<vex::Text>();
        // The shadow sits on the caption's own object; the tests hand over just the caption and
        // expect this shadow to change with it.
        shadow = caption->gameObject()->AddComponent<vex::Shadow>();
    }
    SpriteMap* map = nullptr;
    vex::Canvas* canvas = nullptr;
    vex::Text* caption = nullptr;
    vex::Shadow* shadow = nullptr;
};

TEST_F(SpriteMapTest, TheFirstRegistryStaysTheInstance) {
    EXPECT_EQ(SpriteMap::instance, map);
    SpriteMap* later = SpriteMap::Create(nullptr);
    EXPECT_EQ(SpriteMap::instance, map);
    // Destroying a registry that is not the instance must not clear the pointer; destroying the
    // registered one, below, must.
    vex::DestroyImmediate(later->gameObject());
    EXPECT_EQ(SpriteMap::instance, map);
    vex::DestroyImmediate(map->gameObject());
    EXPECT_EQ(SpriteMap::instance, nullptr);
}

TEST_F(SpriteMapTest, TheGameArtFillsEveryButtonLook) {
    vex::Sprite* const sprites[] = {map->tabButtonPassiveSprite, map->tabButtonActiveSprite, map->buttonPassiveSprite,
                                    map->buttonGreenSprite,      map->buttonPurpleSprite,    map->maxSprite,
                                    map->towerEditActiveButton,  map->towerEditUnlockButton, map->towerEditLockButton,
                                    map->towerEditMaxButton};
    for (vex::Sprite* s : sprites) EXPECT_NE(s, nullptr);
    EXPECT_EQ(map->buttonGreenSprite->name(), "ui_btn_green");
    EXPECT_EQ(map->buttonPassiveSprite->name(), "ui_btn_passive");
    // Two looks that shared one sprite would pass the null checks above, so the purple and green
    // buttons are compared directly.
    EXPECT_NE(map->buttonPurpleSprite, map->buttonGreenSprite);
    ASSERT_TRUE(map->yellowFrame);
    // The frame is a template: users copy it under their own parent, as done here with the
    // caption.
    vex::GameObject* frame = vex::Instantiate(map->yellowFrame, caption->transform());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->transform()->parent(), caption->transform());
}

TEST_F(SpriteMapTest, CaptionsSwitchBetweenTheUsableAndTheUnusableLook) {
    map->UpgradeTextOperation(caption, false);
    EXPECT_EQ(caption->color(), map->passiveTextColor);
    EXPECT_EQ(shadow->effectColor(), map->shadowColor);

    // Starts from the unusable look left by the call above, so both colours really have to change
    // back.
    map->UpgradeTextOperation(caption, true);
    EXPECT_EQ(caption->color(), vex::Color::White());
    EXPECT_EQ(shadow->effectColor(), vex::Color::Black());
}

TEST_F(SpriteMapTest, ACaptionAlreadyInTheLookIsLeftAlone) {
    // A white caption whose shadow someone else coloured: asking for the usable look again
    // touches nothing.
    caption->SetColor(vex::Color::White());
    // Red belongs to neither look, so any write to the shadow would replace it and be noticed.
    shadow->SetEffectColor(vex::Color::Red());
    map->UpgradeTextOperation(caption, true);
    EXPECT_EQ(shadow->effectColor(), vex::Color::Red());

    // The same check for the other look: the text already has the passive colour, and the shadow
    // must stay red.
    caption->SetColor(map->passiveTextColor);
    map->UpgradeTextOperation(caption, false);
    EXPECT_EQ(shadow->effectColor(), vex::Color::Red());

    // A caption without a shadow is recoloured all the same.
    vex::DestroyImmediate(shadow);
    // The text is still in the passive colour, so the call cannot stop early and has to get
    // through the recolouring with no shadow to find.
    map->UpgradeTextOperation(caption, true);
    EXPECT_EQ(caption->color(), vex::Color::White());
}

}  // namespace
