/*
 * Links itself to its object's SpriteRenderer while enabled; on disable it clears the link only if
 * still its own.
 */
#include "engine/render/ColorOffset.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace vex {

void ColorOffset::OnEnable() {
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->offset_ = this;
}

void ColorOffset::OnDisable() {
    if (auto* sr = GetComponent<SpriteRenderer>())
        if (sr->offset_ == this) sr->offset_ = nullptr;
}

}  // namespace vex
