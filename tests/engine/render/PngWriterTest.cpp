// Screenshots are written by our own PNG writer; a PNG reader must get every pixel back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <vector>

#include "engine/render/PngWriter.h"

using vex::PngWriter;

namespace {

// Reads the file back as 0xAARRGGBB pixels.
std::vector<uint32_t> Decode(const std::vector<uint8_t>& bytes, int& w, int& h) {
    // Both failure paths return an empty list and leave w and h as the caller set them, so an
    // undecodable file shows up as a pixel mismatch and not as a crash.
    std::vector<uint32_t> out;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = IMG_LoadPNG_RW(in);
    // The surface holds its own pixels, so the stream can be closed before the null check, which
    // covers the failed load as well.
    SDL_RWclose(in);
    if (!loaded) return out;
    // A PNG may load in another pixel layout; after this conversion each pixel compares as one
    // 0xAARRGGBB number.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    w = s->w;
    h = s->h;
    for (int y = 0; y < s->h; ++y) {
        // Rows lie pitch bytes apart, which can be more than w x 4, so the step is taken in bytes
        // before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(PngWriter, EveryPixelComesBackAlphaIncluded) {
    struct Case { int w, h; };
    for (const Case c : {Case{1, 1}, Case{7, 3}, Case{64, 40}, Case{300, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint32_t> px(static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
        uint32_t seed = 12345;
        for (size_t i = 0; i < px.size(); ++i) {
            // Unsigned overflow wraps, and the fixed start gives the same noise on each run.
            seed = seed * 1664525u + 1013904223u;
            // Runs of one colour, gradients and noise, with every kind of alpha.
            px[i] = i % 5 == 0 ? 0xFF336699u : i % 5 == 1 ? static_cast<uint32_t>(i * 0x010203u) | 0x80000000u : seed;
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(PngWriter::Encode(px.data(), c.w, c.h, bytes));
        int w = 0, h = 0;
        EXPECT_EQ(Decode(bytes, w, h), px);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(PngWriter, NothingToWriteAndAnUnwritablePlaceFail) {
    std::vector<uint8_t> bytes;
    const uint32_t one = 0xFFFFFFFFu;
    EXPECT_FALSE(PngWriter::Encode(&one, 0, 1, bytes));
    EXPECT_FALSE(PngWriter::Encode(nullptr, 1, 1, bytes));
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/shot.png", &one, 1, 1, error));
    EXPECT_FALSE(error.empty());
    // On Linux this device opens normally but refuses the data, so it tests a failed write where
    // the path above tests a failed open. Systems without it skip the check.
    if (std::filesystem::exists("/dev/full")) {
        error.clear();
        EXPECT_FALSE(PngWriter::Write("/dev/full", &one, 1, 1, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
