/*
 * Reduces the boss level index to one template index and uses it to pick from each per-template
 * list. SetBossParameters has to run first, because the other setters read the templateIndex it
 * stores. They only switch objects on and rely on the scene starting with its templates inactive.
 * A list too short for the index skips its own part and leaves the rest of the set-up working.
 */
#include "game/defences/TemplateSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/defences/BarrierController.h"

namespace vexgame {
namespace {

// Element `index` of a per-template list, or nullptr past its end.
template <class T>
T* At(const std::vector<vex::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Get() : nullptr;
}

}  // namespace

int TemplateSystem::BarrierSheetOf(int index) { return index == 2 ? 1 : index; }

vex::Sprite* TemplateSystem::BossImageFor(int index) const {
    if (bossImages.empty()) return nullptr;
    const int count = static_cast<int>(bossImages.size());
    // Wraps by the number of pictures, not templates: with 3 templates and 5 pictures, boss level
    // 4 uses template 1 but picture 4.
    return bossImages[static_cast<size_t>(((index % count) + count) % count)];
}

void TemplateSystem::SetBossParameters(int _bossIndex, int /*_maxBossCount*/) {
    bossIndex = _bossIndex;
    maxBossCount = static_cast<int>(barriers.size());
    // Adding the count before the second modulo keeps negative indexes in range: with 3 templates,
    // 7 gives 1 and -1 gives 2. Without barrier rows the modulo would divide by zero, so the index
    // falls back to 0.
    templateIndex = maxBossCount > 0 ? ((bossIndex % maxBossCount) + maxBossCount) % maxBossCount : 0;
}

void TemplateSystem::SetLevelTiles() {
    // Emptied first, so that a repeated call does not list the same placements twice and upset
    // their pairing with the buttons.
    activeTowerButtons.clear();
    activePlacementSprites.clear();
    if (vex::Transform* tiles = At(levelTiles, templateIndex)) {
        tiles->gameObject()->SetActive(true);
        for (int g = 0; g < tiles->childCount(); ++g) {
            vex::Transform* group = tiles->GetChild(g);
            for (int i = 0; i < group->childCount(); ++i)
                if (auto* sprite = group->GetChild(i)->gameObject()->GetComponent<vex::SpriteRenderer>())
                    activePlacementSprites.emplace_back(sprite);
        }
    }
    // A child lacking its component is skipped without leaving a gap, so the pairing by position
    // holds only while each placement has a renderer and each button child a button.
    if (vex::Transform* buttons = At(towerButtons, templateIndex)) {
        buttons->gameObject()->SetActive(true);
        for (int i = 0; i < buttons->childCount(); ++i)
            if (auto* button = buttons->GetChild(i)->gameObject()->GetComponent<vex::Button>())
                activeTowerButtons.emplace_back(button);
    }
}

void TemplateSystem::SetBarriers() {
    vex::Transform* row = At(barriers, templateIndex);
    if (!row) {
        vex::Log::Warning("TemplateSystem: template " + std::to_string(templateIndex) + " has no barrier row.");
        return;
    }
    row->gameObject()->SetActive(true);
    if (BarrierController* controller = barrierController.Get()) controller->SetBarriers(row);
}

void TemplateSystem::SetLevelImages() {
    const size_t t = static_cast<size_t>(templateIndex);
    if (vex::SpriteRenderer* bg = background.Get(); bg && t < backgroundSprites.size())
        bg->SetSprite(backgroundSprites[t]);

    const std::string sheet = kBarrierSheetPrefix + std::to_string(BarrierSheetOf(templateIndex));
    const std::vector<vex::Sprite*>& sprites = vex::Sprites::GetSet(sheet);
    // An empty sprite set is not passed on, so the barriers keep the sprites they have.
    if (BarrierController* controller = barrierController.Get(); controller && !sprites.empty())
        controller->SetBarrierSprites(sprites);

    if (vex::Image* picture = bossImageOnLevelCompletePanel.Get())
        if (vex::Sprite* sprite = BossImageFor(bossIndex)) picture->SetSprite(sprite);

    if (t < backgroundObjects.size())
        for (const vex::Ref<vex::GameObject>& object : backgroundObjects[t].gameObjects)
            if (vex::GameObject* go = object.Get()) go->SetActive(true);

    if (vex::SpriteRenderer* f = fog.Get(); f && t < fogColors.size()) f->SetColor(fogColors[t]);
}

}  // namespace vexgame
