#pragma once
// ServiceSheets: the few interface pieces the desktop stand-ins of the outside services
// (the rewarded video's screen, the test store's confirm sheet) build their full-screen
// sheets from, so both look and lay out the same way.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vex {

class RectTransform;
class Transform;

namespace sheets {

// A rectangle anchored at one point of its parent, at `position` from it, of `size`.
RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size);
// A rectangle filling its parent, `inset` in from each side.
RectTransform* MakeStretched(const char* name, Transform* parent, Vector2 inset = {0, 0});
// A centred caption that lets touches through.
Text* MakeLabel(RectTransform* rt, const std::string& text, int size, FontStyle style, Color color);
// A picture of the named sprite (none: a plain fill) drawn as `type`.
Image* MakeImage(RectTransform* rt, const char* sprite, Image::Type type, Color color = Color::White());
// The same, sliced when the sprite has a border and simple otherwise.
Image* MakeImage(RectTransform* rt, const char* sprite, Color color = Color::White());

}  // namespace sheets
}  // namespace vex
