/*
 * Builds a whole PNG in memory and then saves it. Encode writes the signature, the header chunk,
 * one data chunk and the end chunk; each pixel row is reordered, filtered and fed to a single
 * deflate stream. Write opens the file only after encoding has succeeded, so a failed encode
 * leaves an existing file untouched.
 */
#include "engine/render/PngWriter.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <cstring>

namespace vex {
namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Appends a chunk: length, type, data, and the CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    // An offset is kept rather than a pointer, since the inserts may reallocate the buffer.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool PngWriter::Encode(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& out) {
    out.clear();
    // Callers should use `out` only on true: a later failure can leave the first chunks in it.
    if (!pixels || width <= 0 || height <= 0) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header.data(), header.size());

    const size_t rowBytes = static_cast<size_t>(width) * 4;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
    // Each row carries one extra filter byte, so 2x2 pixels make 18 bytes of input. Room for the
    // worst case lets the loop run without ever refilling the output.
    std::vector<uint8_t> packed(static_cast<size_t>(deflateBound(&z, static_cast<uLong>((rowBytes + 1) * height))));
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    std::vector<uint8_t> rgba(rowBytes), above(rowBytes, 0), row(rowBytes + 1);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            uint8_t* d = &rgba[static_cast<size_t>(x) * 4];
            // PNG wants the bytes as R, G, B, A: 0x80FF2010 becomes FF 20 10 80.
            d[0] = static_cast<uint8_t>(p >> 16);
            d[1] = static_cast<uint8_t>(p >> 8);
            d[2] = static_cast<uint8_t>(p);
            d[3] = static_cast<uint8_t>(p >> 24);
        }
        // Filter "up": each byte as its difference from the byte above (the first row's
        // "above" is zero).
        row[0] = 2;
        // The difference wraps modulo 256, as the filter requires: 3 below 250 is stored as 9.
        for (size_t i = 0; i < rowBytes; ++i) row[i + 1] = static_cast<uint8_t>(rgba[i] - above[i]);
        // The current row becomes the next one's "above"; the old buffer is fully overwritten on
        // the next pass.
        std::swap(rgba, above);
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // The last row must go in with Z_FINISH, which completes the stream. Unconsumed input
        // counts as failure, since the next pass would replace it.
        ok = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) != Z_STREAM_ERROR && z.avail_in == 0;
    }
    // Space left over shows that deflate did not stop for lack of output room.
    ok = ok && z.avail_out > 0;
    const size_t packedSize = packed.size() - z.avail_out;
    deflateEnd(&z);
    if (!ok) return false;
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

bool PngWriter::Write(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!Encode(pixels, width, height, bytes)) {
        error = "the picture cannot be encoded";
        return false;
    }
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    if (!out) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RWwrite(out, bytes.data(), 1, bytes.size()) == bytes.size();
    if (!ok) error = SDL_GetError();
    // Closing may flush buffered bytes, so its failure counts too; an earlier write error keeps
    // its own message.
    if (SDL_RWclose(out) != 0 && ok) {
        ok = false;
        error = SDL_GetError();
    }
    return ok;
}

}  // namespace vex
