/*
 * Parses the text form of a BMFont description into glyph metrics, kerning and page names, caches
 * the loaded fonts by asset path, and lays out UTF-8 text as positioned quads. The parser handles
 * one line at a time through tokenize and toNumber, then checks what can only be judged on the
 * whole. Layout breaks lines by the same advances and kerning it later places glyphs with, so
 * measured and placed widths agree. Page textures are looked up only on request, separately from
 * loading the font.
 */
#include "gfx/BMFont.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Texture.h"
#include "gfx/Utf8.h"
#include "ui/LineBreaker.h"

namespace gfx {

const BMGlyph* BMFontData::glyph(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Characters the font lacks fall back to U+FFFD, then to '?'. Control characters without a glyph
// of their own give null instead, so a stray one takes no space and shows no replacement mark. The
// result can also be null for a printable character when the font has neither fallback, so callers
// must check it.
const BMGlyph* BMFontData::glyphShown(char32_t c) const {
    if (const BMGlyph* g = glyph(c)) return g;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return nullptr;
    if (const BMGlyph* g = glyph(0xFFFD)) return g;
    return glyph('?');
}

float BMFontData::kerningFor(char32_t first, char32_t second) const {
    if (kerning.empty()) return 0;
    auto it = kerning.find({first, second});
    return it == kerning.end() ? 0 : it->second;
}

namespace {

struct Line {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Splits `tag key=value key="quoted value" ...`. Returns false on an unterminated quote.
bool tokenize(const std::string& text, Line* line) {
    size_t i = 0, n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    };
    skipBlanks();
    size_t start = i;
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
    line->tag = text.substr(start, i - start);
    while (true) {
        skipBlanks();
        if (i >= n) break;
        start = i;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t') ++i;
        std::string key = text.substr(start, i - start);
        std::string value;
        if (i < n && text[i] == '=') {
            ++i;
            if (i < n && text[i] == '"') {
                // Inside quotes, blanks and '=' belong to the value, so face="My Font" yields My
                // Font. There are no escapes: the next quote closes the value.
                size_t close = text.find('"', i + 1);
                if (close == std::string::npos) return false;
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                start = i;
                while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
                value = text.substr(start, i - start);
            }
        }
        line->pairs.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// None leaves a value as plain text, which is normal for names and comma lists. OutOfRange is an
// error even for keys the parser does not use.
enum class Number { None, InRange, OutOfRange };

// A decimal integer ("-12"); every number of the format must fit an int.
Number toNumber(const std::string& s, long* out) {
    // Index of the first digit. An empty string (0 == 0) and a lone "-" (1 == 1) both have no
    // digits left and are not numbers.
    size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
    if (digits == s.size()) return Number::None;
    for (size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return Number::None;
    // strtoll reports overflow through errno but never clears it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return Number::OutOfRange;
    *out = long(v);
    return Number::InRange;
}

}  // namespace

// The output is cleared on entry and filled as lines are read, so after a false return it may hold
// part of a font and must not be used. Errors found on a line carry its number, counted from 1;
// errors about the whole text do not.
bool parseBMFont(const std::string& text, BMFontData* font, std::string* error) {
    *font = BMFontData();
    bool haveCommon = false;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    size_t pos = 0;
    // Setting pos past the end finishes the loop. Text "ab" has size 2, so eol is 2 and pos
    // becomes 3. With a final newline there is one more pass over an empty line, which has no tag
    // and is skipped.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        Line line;
        if (!tokenize(raw, &line)) return fail("unterminated quote");
        if (line.tag.empty()) continue;

        // Numbers of the line; a key that must be numeric and is not fails the parse.
        std::map<std::string, long> num;
        // Holds each value as text, while num holds only those that read as integers. A missing
        // key and a non-numeric one therefore look the same to need().
        std::map<std::string, std::string> str;
        for (auto& [k, v] : line.pairs) {
            str[k] = v;
            long n = 0;
            Number kind = toNumber(v, &n);
            if (kind == Number::OutOfRange) return fail(k + " is out of range");
            if (kind == Number::InRange) num[k] = n;
        }
        auto need = [&](const char* key, long* out) {
            auto it = num.find(key);
            if (it == num.end()) return false;
            *out = it->second;
            return true;
        };

        if (line.tag == "info") {
            font->face = str["face"];
            long v;
            if (need("size", &v)) {
                // A negative size asks for the cell height; its magnitude is the size.
                if (v < -INT_MAX) return fail("size is out of range");
                // INT_MIN was rejected above because its magnitude does not fit an int; -32
                // becomes 32.
                font->size = int(std::labs(v));
            }
        } else if (line.tag == "common") {
            long lh, base;
            if (!need("lineHeight", &lh) || !need("base", &base))
                return fail("common needs lineHeight and base");
            // Layout multiplies this by the line index to stack lines downwards, so zero or less
            // would pile them up or reverse them.
            if (lh <= 0) return fail("lineHeight must be positive");
            font->lineHeight = float(lh);
            font->base = float(base);
            long v;
            if (need("scaleW", &v)) font->scaleW = int(v);
            if (need("scaleH", &v)) font->scaleH = int(v);
            if (font->scaleW < 0 || font->scaleH < 0) return fail("scale is out of range");
            haveCommon = true;
        } else if (line.tag == "page") {
            long id;
            if (!need("id", &id) || id < 0 || id > 255) return fail("page needs an id 0-255");
            auto file = str.find("file");
            if (file == str.end() || file->second.empty()) return fail("page needs a file");
            // Pages may be declared in any order. If id 2 comes first, the list grows to three
            // entries, with 0 and 1 left empty; an empty name means the page is missing. The limit
            // of 255 above bounds this growth.
            if (font->pages.size() <= size_t(id)) font->pages.resize(size_t(id) + 1);
            font->pages[size_t(id)] = file->second;
        } else if (line.tag == "char") {
            long id, x, y, w, h, xo, yo, adv, page = 0;
            if (!need("id", &id) || !need("x", &x) || !need("y", &y) || !need("width", &w) ||
                !need("height", &h) || !need("xoffset", &xo) || !need("yoffset", &yo) ||
                !need("xadvance", &adv))
                return fail("char needs id, x, y, width, height, xoffset, yoffset, xadvance");
            // Optional: without a numeric page key, the glyph stays on page 0.
            need("page", &page);
            // Offsets and the advance are left out of this check because they may be negative, for
            // instance when a glyph reaches left of the pen.
            if (id < 0 || id > 0x10FFFF || w < 0 || h < 0 || page < 0)
                return fail("char has a value out of range");
            BMGlyph g;
            g.id = char32_t(id);
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xOffset = float(xo);
            g.yOffset = float(yo);
            g.xAdvance = float(adv);
            g.page = int(page);
            // A repeated id replaces the earlier glyph.
            font->glyphs[g.id] = g;
        } else if (line.tag == "kerning") {
            long first, second, amount;
            if (!need("first", &first) || !need("second", &second) || !need("amount", &amount))
                return fail("kerning needs first, second and amount");
            if (first < 0 || first > 0x10FFFF || second < 0 || second > 0x10FFFF)
                return fail("kerning pair is out of range");
            font->kerning[{char32_t(first), char32_t(second)}] = float(amount);
        }
        // "chars" and "kernings" only announce counts; other tags belong to newer formats.
    }
    auto failWhole = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // These checks wait until all lines are read, since a char line may come before the page line
    // it refers to. Passing them means each glyph's page index is valid and names a file.
    if (!haveCommon) return failWhole("no common line");
    if (font->pages.empty()) return failWhole("no page");
    for (const auto& [id, g] : font->glyphs)
        if (size_t(g.page) >= font->pages.size() || font->pages[size_t(g.page)].empty())
            return failWhole("char " + std::to_string(unsigned(id)) + " is on a missing page");
    return true;
}

namespace {

// Kerning goes by the glyphs shown: `prev` and the result's id.
float advanceOf(const BMFontData& font, char32_t prev, const BMGlyph* g) {
    // A prev of 0 means no glyph has been placed on the line yet. An advance of 10 with a kerning
    // of -2 moves the pen by 8.
    return g->xAdvance + (prev ? font.kerningFor(prev, g->id) : 0);
}

// Width of a line without its trailing blanks.
float widthOf(const BMFontData& font, const std::u32string& s) {
    float w = 0;
    char32_t prev = 0;
    size_t end = s.size();
    while (end > 0 && linebreak::isBlank<std::u32string>(s[end - 1])) --end;
    for (size_t i = 0; i < end; ++i) {
        const BMGlyph* g = font.glyphShown(s[i]);
        // Skipping leaves prev alone, so the glyphs on either side kern as if they were adjacent.
        // layoutText does the same, which keeps both widths equal.
        if (!g) continue;
        w += advanceOf(font, prev, g);
        // The id of the glyph shown, not the character: a replaced character kerns as its
        // replacement.
        prev = g->id;
    }
    return w;
}

}  // namespace

TextLayout layoutText(const BMFontData& font, const std::string& utf8, float lineWidth,
                      TextAlign align) {
    TextLayout out;
    std::vector<std::u32string> lines =
        breakLines(utf8::decode(utf8), lineWidth,
                   [&font](const std::u32string& run) { return widthOf(font, run); });
    // Unwrapped lines come back as written: trailing blanks place no glyphs here either.
    for (std::u32string& l : lines) linebreak::trimRight(&l);

    float widest = 0;
    for (const auto& l : lines) {
        float w = widthOf(font, l);
        out.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    out.lineCount = int(lines.size());
    // A positive lineWidth becomes the box width even if the lines are shorter; otherwise the
    // widest line sets it. Alignment below works against this width.
    out.size = Size(lineWidth > 0 ? lineWidth : widest, font.lineHeight * float(lines.size()));

    for (size_t k = 0; k < lines.size(); ++k) {
        // Y grows upwards from the bottom of the box. Two lines of height 20 give a height of 40,
        // with tops at 40 and 20.
        float top = out.size.height - font.lineHeight * float(k);
        // Space left over on the line. In a box of 101, a line of 80 leaves 21: centred text
        // starts at 10, since floor keeps the start whole, and right-aligned text at 21. A line
        // wider than the box gives a negative value and starts left of 0 unless left-aligned.
        float free = out.size.width - out.lineWidths[k];
        float pen = align == TextAlign::Left     ? 0
                    : align == TextAlign::Center ? std::floor(free / 2)
                                                 : free;
        char32_t prev = 0;
        for (char32_t c : lines[k]) {
            const BMGlyph* g = font.glyphShown(c);
            if (!g) continue;
            if (prev) pen += font.kerningFor(prev, g->id);
            // Glyphs without area, such as a usual space, get no quad but still move the pen
            // below.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                // yOffset runs down from the line top, while the quad starts at its lower edge.
                // With top 40, yOffset 4 and height 12, y is 24.
                Rect quad(pen + g->xOffset, top - g->yOffset - g->rect.size.height,
                          g->rect.size.width, g->rect.size.height);
                out.glyphs.push_back({g, quad});
            }
            pen += g->xAdvance;
            prev = g->id;
        }
    }
    return out;
}

namespace {

std::unordered_map<std::string, std::unique_ptr<BMFont>>& fontCache() {
    static auto* cache = new std::unordered_map<std::string, std::unique_ptr<BMFont>>();
    return *cache;
}

}  // namespace

// The cache owns the font, so the returned pointer holds until clearCache. It is null when the
// file cannot be read or parsed.
BMFont* BMFont::load(const std::string& assetPath) {
    auto& cache = fontCache();
    auto it = cache.find(assetPath);
    if (it != cache.end()) return it->second.get();

    std::unique_ptr<BMFont> font;
    std::string resolved = Paths::resolveAsset(assetPath);
    std::string content;
    std::string error;
    if (resolved.empty() || !Paths::readFile(resolved, &content)) {
        warn("font: cannot read %s", assetPath.c_str());
    } else {
        font.reset(new BMFont());
        if (parseBMFont(content, &font->data_, &error)) {
            font->path_ = assetPath;
            // The directory keeps its slash so that page names can be appended directly:
            // "fonts/a.fnt" gives "fonts/", and a bare "a.fnt" gives an empty string.
            size_t slash = assetPath.find_last_of('/');
            font->dir_ = slash == std::string::npos ? "" : assetPath.substr(0, slash + 1);
        } else {
            warn("font: %s: %s", assetPath.c_str(), error.c_str());
            font.reset();
        }
    }
    BMFont* raw = font.get();
    // Failures are stored too, as null, so a bad path is neither read nor warned about again until
    // the cache is cleared.
    cache[assetPath] = std::move(font);
    return raw;
}

// Destroys the cached fonts, so pointers from load and glyph pointers into their data must be
// dropped first.
void BMFont::clearCache() {
    fontCache().clear();
}

std::string BMFont::pagePath(int id) const {
    if (id < 0 || size_t(id) >= data_.pages.size() || data_.pages[size_t(id)].empty()) return "";
    const std::string& file = data_.pages[size_t(id)];
    // Page names are relative to the font's directory unless they start with a slash.
    return file[0] == '/' ? file : dir_ + file;
}

Texture* BMFont::loadPage(int id) const {
    std::string path = pagePath(id);
    if (path.empty()) return nullptr;
    Texture* t = TextureCache::instance().get(path);
    // insert reports whether the id is new, so each failing page warns once per font, though the
    // texture is looked up again on every call.
    if (!t && pagesReported_.insert(id).second)
        warn("font: %s: cannot load page %s", path_.c_str(), path.c_str());
    return t;
}

}  // namespace gfx
