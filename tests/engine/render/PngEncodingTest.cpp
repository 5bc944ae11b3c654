// The engine's PNG writer: what SDL_image decodes from it is the surface, pixel for pixel,
// alpha included, at odd sizes.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/SoftwareSurface.h"

namespace {

TEST(PngEncoding, DecodesToTheSamePixelsAlphaIncluded) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{300, 17}}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        // A fixed start value gives the same pixels on every run. The products wrap modulo 2^32,
        // so the top byte, the alpha, varies as well and partly transparent pixels are compared
        // too.
        uint32_t seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The pitch counts bytes and may exceed w * 4, so the row is found on a byte
                // pointer before the cast to whole pixels.
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                    seed;
            }
        const std::string png = gfx::encodePng(s);
        ASSERT_FALSE(png.empty());
        // The stream reads png's own bytes without copying them, so png must outlive the load; the
        // 1 makes the loader close the stream.
        SDL_Surface* back = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
        ASSERT_NE(back, nullptr) << IMG_GetError();
        // The decoder picks its own pixel format; only after conversion do equal uint32_t values
        // mean equal pixels.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_EQ(argb->w, w);
        ASSERT_EQ(argb->h, h);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto at = [&](SDL_Surface* p) {
                    return reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(p->pixels) + y * p->pitch)[x];
                };
                differing += at(s) != at(argb);
            }
        EXPECT_EQ(differing, 0) << w << " x " << h;
        SDL_FreeSurface(argb);
        SDL_FreeSurface(back);
        SDL_FreeSurface(s);
    }
}

}  // namespace
