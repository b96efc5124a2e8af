/*
 * Stores one sorting order, then walks the object's transform tree from the top and applies that
 * order to the renderer found on each node.
 */
#include "game/towers/TowerLayerSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace vexgame {

void TowerLayerSystem::SetLayers(int layer) {
    layerIndex = layer;
    SetObjectLayer(transform());
}

void TowerLayerSystem::SetObjectLayer(vex::Transform* target) {
    if (!target) return;
    vex::GameObject* object = target->gameObject();
    if (auto* sprite = object->GetComponent<vex::SpriteRenderer>()) {
        if (object->name() != "TowerShadow") sprite->SetSortingOrder(layerIndex);
    } else if (auto* particles = object->GetComponent<vex::ParticleSystem>()) {
        // The system's own order is kept as an offset: 2 under layer 5 becomes 7.
        particles->SetSortingOrder(particles->sortingOrder() + layerIndex);
    }
    for (int i = 0; i < target->childCount(); ++i) SetObjectLayer(target->GetChild(i));
}

}  // namespace vexgame
