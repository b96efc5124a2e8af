#pragma once
// PngWriter: writes the screenshots. A frame of 0xAARRGGBB pixels becomes an 8-bit RGBA PNG
// whose rows are stored as differences from the row above and deflated at zlib's quickest
// setting (runs of repeated bytes only): the same pixels as a thorough PNG writer gives, in
// a fraction of its time, for a somewhat larger file. Used by the software backend's SavePng.
#include <cstdint>
#include <string>
#include <vector>

namespace vex {

class PngWriter {
public:
    // The PNG file's bytes for `width` x `height` pixels, row by row from the top; false when
    // the size is empty or zlib fails.
    static bool Encode(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& out);
    // Encodes and writes the file (closed before returning, so a refused write counts);
    // false with the reason in `error`.
    static bool Write(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error);
};

}  // namespace vex
