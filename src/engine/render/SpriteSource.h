#pragma once
// SpriteSource: one picture file (SVG or PNG) or an SVG held in memory, as the sprites cut
// from it share it. It knows the picture's natural size without rasterising it (read from
// the SVG's width/height or the PNG header) and keeps the backend textures made from it.
// SVGs are rasterised lazily at the pixel size they are drawn: a size asked for on two
// different frames (a sprite at rest) gets its own pixel-exact texture, so it is drawn
// sharp and unscaled; a size seen on one frame only (a scale tween passing through) borrows
// the nearest texture made so far, unless that one is far off. A few textures are kept per
// picture, the least recently used dropped first. Owned by Sprites.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vex {

class SpriteSource {
public:
    enum class Kind { SvgFile, SvgText, ImageFile };

    // A file on disk; the kind follows the extension (".svg" or anything else as an image).
    static SpriteSource FromFile(std::string path);
    // An SVG document held in memory (procedural art); `label` names it in log lines.
    static SpriteSource FromSvgText(std::string label, std::string svg);

    Kind kind() const { return kind_; }
    const std::string& label() const { return label_; }
    // Reads the natural size once; false (logged once) when the picture cannot be read.
    bool EnsureSize();
    float width() const { return width_; }
    float height() const { return height_; }

    struct Texture {
        TextureId id = 0;
        int w = 0, h = 0;     // texture pixels
        float scale = 1;      // texture pixels per source pixel
    };
    // A texture of this picture for drawing at `scale` screen pixels per source pixel (see
    // above for when it is exact); the silhouette variant has every pixel white with the
    // picture's alpha (for additive colour offsets). Nullptr when the picture cannot be read.
    const Texture* Acquire(RenderBackend& backend, float scale, bool silhouette);
    // Destroys every texture made for the backend.
    void ReleaseTextures(RenderBackend& backend);
    int textureCount() const { return static_cast<int>(cache_.size()); }
    int rasterisations() const { return rasterisations_; }

    // Width and height of an SVG document from its root element's width/height attributes
    // (units ignored), else from its viewBox; false when neither is there.
    static bool ParseSvgSize(std::string_view svg, float& width, float& height);

    static constexpr int kMaxTexturesPerSource = 4;
    static constexpr int kMaxTextureSide = 4096;
    // A borrowed texture may be this much larger or smaller than asked for.
    static constexpr float kBorrowLimit = 1.25f;

private:
    struct Entry {
        int width = 0;
        bool silhouette = false;
        Texture texture;
        uint64_t lastFrame = 0;
        uint64_t lastUse = 0;
    };
    struct Candidate {
        int width = 0;
        bool silhouette = false;
        uint64_t firstFrame = 0;
    };
    bool LoadBytes();
    // True when this size was already asked for on an earlier frame (it is at rest).
    bool SeenBefore(int width, bool silhouette, uint64_t frame);
    TextureId Rasterise(RenderBackend& backend, int width, bool silhouette, int& w, int& h);

    Kind kind_ = Kind::SvgFile;
    std::string label_;  // path for files
    std::string bytes_;  // document text (SVG) once read
    bool sizeKnown_ = false;
    bool failed_ = false;
    float width_ = 0, height_ = 0;
    std::vector<Entry> cache_;
    Candidate candidates_[4];
    uint64_t useCounter_ = 0;
    int rasterisations_ = 0;
};

}  // namespace vex
