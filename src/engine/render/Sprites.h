#pragma once
// Sprites: the sprite library (a documented singleton). It reads the catalogue
// assets/sprites/sprites.json on first use:
//   {"pixelsPerUnit": 160,
//    "sprites": {"name": {"file": "x.svg", "pivot": [0.5, 0.5], "ppu": 160, "border": [l, b, r, t],
//                         "region": [x, y, w, h]}},
//    "sets": {"Barriers/0": ["a", "b"]}}
// (pivot from the bottom-left; ppu, border and region optional; a name missing from the
// catalogue is also looked for as the file sprites/<name>.svg). Sprites are made on first
// request and live until Reset. An unknown name is logged once and reads as nullptr (an
// empty set), so nothing is drawn for it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vex {

class Sprite;

class Sprites {
public:
    static Sprite* Get(std::string_view name);
    // The sprites of a named set (animation frames, damage stages), in catalogue order.
    static const std::vector<Sprite*>& GetSet(std::string_view name);
    static bool Has(std::string_view name);

    // Adds (or replaces) a sprite drawn from an SVG document held in memory.
    static Sprite* AddSvg(std::string name, std::string svg, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 0,
                          SliceBorder border = {});
    // Adds (or replaces) a sprite from a picture file.
    static Sprite* AddFile(std::string name, std::string path, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 0,
                           SliceBorder border = {});
    // Adds (or replaces) a named set of sprites.
    static void AddSet(std::string name, std::vector<std::string> members);

    // Loads a catalogue file whose picture files live in `spritesDir`, replacing the current one.
    static bool LoadCatalogue(const std::string& jsonPath, const std::string& spritesDir);
    // Loads a catalogue from JSON text.
    static bool LoadCatalogueText(std::string_view json, const std::string& spritesDir);
    static float defaultPixelsPerUnit();

    // Destroys every texture made for the backend (before it goes away).
    static void ReleaseTextures(RenderBackend& backend);
    // Forgets everything; the default catalogue is read again on the next request.
    static void Reset();
};

}  // namespace vex
