// Word wrapping of a bitmap-font label.
//
//   BM_WrapUnbrokenWord/N  an unbroken word of N characters wrapped to 200-pixel lines

#include <benchmark/benchmark.h>

#include <string>

#include "gfx/BMFont.h"

using namespace gfx;

namespace {

// Every printable character 10 pixels wide.
BMFontData monospaceFont() {
    std::string text = "common lineHeight=20 base=16\npage id=0 file=\"f.png\"\n";
    for (int c = 32; c < 127; ++c)
        text += "char id=" + std::to_string(c) +
                " x=0 y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=10\n";
    BMFontData font;
    parseBMFont(text, &font);
    return font;
}

void BM_WrapUnbrokenWord(benchmark::State& state) {
    BMFontData font = monospaceFont();
    std::string word(size_t(state.range(0)), 'w');
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutText(font, word, 200, TextAlign::Left).lineCount);
}
BENCHMARK(BM_WrapUnbrokenWord)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
