#include "engine/ui/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"

// Open fonts by file and pixel size; SDL_ttf stays initialised while the cache or a label it
// made lives.
class TextCache::Fonts {
public:
    // Fonts must be closed before TTF_Quit shuts the library down.
    ~Fonts() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }

    TTF_Font* Get(const std::string& path, int pixelSize) {
        if (!initialised) {
            if (TTF_Init() != 0) return Refuse("the font renderer did not start: " + std::string(TTF_GetError()));
            initialised = true;
        }
        auto key = std::make_pair(path, pixelSize);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        const std::string* bytes = FileOf(path);
        TTF_Font* font = nullptr;
        if (bytes) {
            // The font reads from the bytes for as long as it is open; they stay with `files`.
            font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize);
            if (!font) Warn(path, TTF_GetError());
        }
        open[key] = font;
        return font;
    }

private:
    TTF_Font* Refuse(const std::string& message) {
        if (!warnedStart) Log::Warning(message);
        warnedStart = true;
        return nullptr;
    }

    // The font file's bytes, read once through the bounded reader, so that a FIFO, a folder or a
    // device named as the font is refused at once instead of waited on; null when it cannot be.
    const std::string* FileOf(const std::string& path) {
        auto found = files.find(path);
        if (found == files.end()) {
            std::string problem;
            std::optional<std::string> bytes = RegularFile::Read(path, problem, kFontLimit);
            if (!bytes) Warn(path, problem);
            found = files.emplace(path, std::move(bytes)).first;
        }
        return found->second ? &*found->second : nullptr;
    }

    void Warn(const std::string& path, const std::string& problem) {
        if (warnedPaths.insert(path).second)
            Log::Warning("cannot open font " + path + ": " + problem + "; labels in it stay empty");
    }

    // Larger than any face with the glyphs of many scripts.
    static constexpr std::uintmax_t kFontLimit = 64u * 1024u * 1024u;

    std::map<std::string, std::optional<std::string>> files;
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> warnedPaths;
    bool initialised = false;
    bool warnedStart = false;
};

namespace {
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line, '\n')) lines.push_back(line);
    // getline gives no line after a final newline, so the empty one is added here: "a\n" becomes
    // "a" and "".
    if (text.empty() || text.back() == '\n') lines.emplace_back();
    return lines;
}

// An RGBA picture the label is composed in, with straight (not premultiplied) alpha.
struct Canvas32 {
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas32(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    // Lays a white glyph surface coloured `color` over the picture at (x, y).
    void Over(SDL_Surface* glyphs, int x, int y, Color color) {
        // A fixed pixel format lets the alpha be read from the top 8 bits below.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return;
        uint8_t cr = Color::ToByte(color.r), cg = Color::ToByte(color.g), cb = Color::ToByte(color.b);
        for (int row = 0; row < argb->h; ++row) {
            int ty = y + row;
            if (ty < 0 || ty >= height) continue;
            // The row offset is counted in bytes, as pitch may be larger than four times the
            // width.
            auto* src =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
            for (int col = 0; col < argb->w; ++col) {
                int tx = x + col;
                if (tx < 0 || tx >= width) continue;
                float a = ((src[col] >> 24) & 0xFF) / 255.0f * color.a;
                if (a <= 0) continue;
                Blend(&rgba[(static_cast<size_t>(ty) * width + tx) * 4], cr, cg, cb, a);
            }
        }
        SDL_FreeSurface(argb);
    }

    static void Blend(uint8_t* dst, uint8_t r, uint8_t g, uint8_t b, float a) {
        float da = dst[3] / 255.0f;
        // Straight alpha needs the colours weighted by alpha and divided by outA, which is above 0
        // because Over skips a <= 0. White at 0.5 over opaque black gives outA 1 and 127.5 + 0.5 =
        // 128 per channel.
        float outA = a + da * (1 - a);
        auto mix = [&](uint8_t s, uint8_t d) { return static_cast<uint8_t>((s * a + d * da * (1 - a)) / outA + 0.5f); };
        dst[0] = mix(r, dst[0]);
        dst[1] = mix(g, dst[1]);
        dst[2] = mix(b, dst[2]);
        dst[3] = static_cast<uint8_t>(outA * 255.0f + 0.5f);
    }
};

void DrawLine(Canvas32& picture, TTF_Font* font, const std::string& line, int x, int y, Color color, int outline) {
    if (line.empty()) return;
    TTF_SetFontOutline(font, outline);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!glyphs) return;
    picture.Over(glyphs, x - outline, y - outline, color);
    SDL_FreeSurface(glyphs);
}
// Where a label's lines go in its picture, measured with its font.
struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int widest = 0, pad = 0, lead = 0, skip = 0, width = 0, height = 0;

    Layout(const TextStyle& style, TTF_Font* font) : lines(Lines(style.content)) {
        for (const auto& line : lines) {
            int w = 0, h = 0;
            if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
            widths.push_back(w);
            widest = std::max(widest, w);
        }
        pad = style.effect == TextEffect::None ? 0 : std::max(style.effectPixels, 0);
        lead = style.effect == TextEffect::Outline ? pad : 0;  // a shadow only grows right and down
        skip = TTF_FontLineSkip(font);
        width = widest + lead + pad;
        height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font) + lead + pad;
    }
    int LineX(const TextStyle& style, size_t i) const {
        return lead + (widest - widths[i]) * style.horizontalAlignment / 2;
    }
};

// The label's RGBA pixels, straight alpha.
std::vector<uint8_t> Compose(const TextStyle& style, TTF_Font* font) {
    const Layout layout(style, font);
    Canvas32 picture(layout.width, layout.height);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        int x = layout.LineX(style, i);
        int y = layout.lead + layout.skip * static_cast<int>(i);
        if (style.effect == TextEffect::Outline)
            DrawLine(picture, font, layout.lines[i], x, y, style.effectColor, layout.pad);
        if (style.effect == TextEffect::Shadow)
            DrawLine(picture, font, layout.lines[i], x + layout.pad, y + layout.pad, style.effectColor, 0);
    }
    Color opaque = style.color;
    opaque.a = 1;
    for (size_t i = 0; i < layout.lines.size(); ++i)
        DrawLine(picture, font, layout.lines[i], layout.LineX(style, i),
                 layout.lead + layout.skip * static_cast<int>(i), opaque, 0);
    return std::move(picture.rgba);
}

}  // namespace

size_t TextCache::BytesOf(const Entry& entry) {
    return entry.texture ? static_cast<size_t>(entry.texture->width()) * entry.texture->height() * 4 : 0;
}

TextCache::TextCache(size_t limit) : capacity(std::max<size_t>(limit, 1)), fonts(std::make_shared<Fonts>()) {}
TextCache::~TextCache() {
    index.clear();
    entries.clear();
}

std::shared_ptr<Texture> TextCache::Get(const TextStyle& style) {
    auto it = index.find(style);
    if (it != index.end()) {
        entries.splice(entries.begin(), entries, it->second);
        return it->second->texture;
    }
    entries.push_front(Entry{style, Render(style)});
    index[style] = entries.begin();
    pixelBytes += BytesOf(entries.front());
    // A label that changes every second (a countdown) leaves a new picture each time.
    while (entries.size() > 1 && (entries.size() > capacity || pixelBytes > kPixelBudget)) {
        pixelBytes -= BytesOf(entries.back());
        index.erase(entries.back().style);
        entries.pop_back();
    }
    return entries.front().texture;
}

// The label is measured now and composed when first drawn; its pixels go once the renderer
// holds them and are composed again if ever needed, so each label is held once, not twice.
std::shared_ptr<Texture> TextCache::Render(const TextStyle& style) {
    ++renders;
    if (style.pixelSize <= 0 || style.content.empty()) return nullptr;
    TTF_Font* font = fonts->Get(style.fontPath, style.pixelSize);
    if (!font) return nullptr;
    const Layout layout(style, font);
    if (layout.widest <= 0) return nullptr;
    return Texture::FromMaker(layout.width, layout.height, [openFonts = fonts, style] {
        TTF_Font* same = openFonts->Get(style.fontPath, style.pixelSize);
        return same ? Compose(style, same) : std::vector<uint8_t>();
    });
}
