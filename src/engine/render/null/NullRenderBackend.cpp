/*
 * Keeps the state a drawing backend would keep and turns each accepted draw into a DrawRecord
 * instead of pixels. BeginFrame empties the records, the counters and the clip, so the records
 * belong to one frame at a time. Textures are just sizes in a slot list that outlives frames, and
 * a draw takes whatever clip is set at the moment it arrives.
 */
#include "engine/render/null/NullRenderBackend.h"

#include <SDL2/SDL_surface.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace vex {

NullRenderBackend::NullRenderBackend(int width, int height) : width_(width), height_(height) {
    draws_.reserve(1024);
}

void NullRenderBackend::BeginFrame(Color clear) {
    clear_ = clear;
    draws_.clear();
    hasClip_ = false;
    stats_ = {};
    ++frameIndex_;
}

TextureId NullRenderBackend::CreateTexture(SDL_Surface* surface) {
    if (!surface) return 0;
    return CreateStubTexture(surface->w, surface->h);
}

// An id is the slot's index plus 1, leaving 0 for no texture. The first dead slot is reused: with
// ids 1 to 3 made and 2 destroyed, the next texture gets id 2 again, so an id kept after
// DestroyTexture may name another texture.
TextureId NullRenderBackend::CreateStubTexture(int w, int h) {
    ++created_;
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (!textures_[i].alive) {
            textures_[i] = {w, h, true};
            return static_cast<TextureId>(i + 1);
        }
    }
    textures_.push_back({w, h, true});
    return static_cast<TextureId>(textures_.size());
}

void NullRenderBackend::DestroyTexture(TextureId id) {
    if (id > 0 && id <= static_cast<TextureId>(textures_.size())) textures_[id - 1].alive = false;
}

bool NullRenderBackend::TextureSize(TextureId id, int& w, int& h) const {
    if (id <= 0 || id > static_cast<TextureId>(textures_.size()) || !textures_[id - 1].alive) return false;
    w = textures_[id - 1].w;
    h = textures_[id - 1].h;
    return true;
}

int NullRenderBackend::liveTextureCount() const {
    return static_cast<int>(std::count_if(textures_.begin(), textures_.end(), [](const Tex& t) { return t.alive; }));
}

void NullRenderBackend::DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    DrawRecord rec;
    rec.texture = texture;
    rec.blend = blend;
    rec.vertexCount = vertexCount;
    // Without indices, three vertices in a row make a triangle: 6 vertices alone give 2, as do 4
    // vertices with 6 indices.
    rec.triangleCount = (indices ? indexCount : vertexCount) / 3;
    rec.first = vertices[0];
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    rec.bounds = {minX, minY, maxX - minX, maxY - minY};
    rec.clipped = hasClip_;
    // Once the clip is lifted this still holds the last rectangle, so it counts only when clipped
    // is true.
    rec.clip = clip_;
    draws_.push_back(rec);
    ++stats_.drawCalls;
    stats_.triangles += rec.triangleCount;
}

void NullRenderBackend::SetClipRect(const RectInt* rect) {
    hasClip_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

bool NullRenderBackend::GetClipRect(RectInt& out) const {
    if (hasClip_) out = clip_;
    return hasClip_;
}

bool NullRenderBackend::ReadPixels(std::vector<uint32_t>& out) {
    out.clear();
    return false;
}

bool NullRenderBackend::SavePng(const std::string& path) {
    Log::Error("Screenshot needs a drawing backend; nothing written to " + path);
    return false;
}

}  // namespace vex
