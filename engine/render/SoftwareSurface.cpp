#include "render/SoftwareSurface.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Texture.h"
#include "render/RenderDevice.h"

namespace gfx {

SoftwareSurface::SoftwareSurface(int w, int h) {
    create(w, h);
}

SoftwareSurface::~SoftwareSurface() {
    destroy();
}

void SoftwareSurface::create(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    device_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!device_) warn("software surface: cannot create the renderer: %s", SDL_GetError());
    renderer_ = makeRenderer(device_);
}

void SoftwareSurface::destroy() {
    // Device textures belong to the renderer about to go.
    TextureCache::instance().reloadAll();
    // The chain is taken apart from its far end: the SDL renderer still draws into the surface's
    // pixels, so the surface goes last.
    renderer_.reset();
    if (device_) SDL_DestroyRenderer(device_);
    device_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void SoftwareSurface::resize(int w, int h) {
    destroy();
    create(w, h);
}

int SoftwareSurface::width() const {
    return surface_ ? surface_->w : 0;
}

int SoftwareSurface::height() const {
    return surface_ ? surface_->h : 0;
}

uint32_t SoftwareSurface::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows lie `pitch` bytes apart, so the row is found in bytes: with a pitch of 40, pixel (3, 2)
    // starts at byte 2 x 40 + 3 x 4 = 92.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

namespace {

void putBigEndian(std::string& out, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// A PNG chunk: its length, type, data and the CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc =
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.data() + typeAt),
              uInt(4 + data.size()));
    putBigEndian(out, uint32_t(crc));
}

}  // namespace

// 8-bit RGBA, every row filtered by its left neighbour (Sub), deflated at the fastest level:
// a tenth of the time the default level takes, for files some 30% larger.
std::string encodePng(const SDL_Surface* argb) {
    const int w = argb->w, h = argb->h;
    std::string rows;
    rows.resize(size_t(h) * (1 + size_t(w) * 4));
    char* out = rows.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        *out++ = 1;  // Sub
        uint32_t left = 0;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint8_t rgba[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p),
                                     uint8_t(p >> 24)};
            const uint8_t prev[4] = {uint8_t(left >> 16), uint8_t(left >> 8), uint8_t(left),
                                     uint8_t(left >> 24)};
            for (int k = 0; k < 4; ++k) *out++ = char(uint8_t(rgba[k] - prev[k]));
            left = p;
        }
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()),
                  Z_BEST_SPEED) != Z_OK)
        return "";
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, uint32_t(w));
    putBigEndian(header, uint32_t(h));
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filtered, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

// The picture is encoded in memory and then written atomically, so a disk that fills midway
// fails the save and leaves no truncated file.
bool SoftwareSurface::savePng(const std::string& path) const {
    const std::string png = surface_ ? encodePng(surface_) : std::string();
    if (png.empty()) {
        warn("headless: cannot save %s: cannot encode the picture", path.c_str());
        return false;
    }
    return Paths::writeFileAtomically(path, png);
}

}  // namespace gfx
