#include "engine/fx/SpriteSilhouette.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/StaticState.h"

namespace {
struct Made {
    std::weak_ptr<Sprite> source;
    std::weak_ptr<Sprite> silhouette;
};

// The silhouettes used last are kept even while nothing shows them: a stage flashes a handful
// (its target, the knife, their glows), and the next stage the same ones. Older ones go once
// nothing shows them, so a long run holds no shape of every picture it ever flashed.
constexpr size_t kKeptSilhouettes = 12;

std::deque<std::shared_ptr<Sprite>>& Kept() {
    static std::deque<std::shared_ptr<Sprite>> kept;
    return kept;
}

void KeepAsLatest(const std::shared_ptr<Sprite>& silhouette) {
    auto& kept = Kept();
    std::erase(kept, silhouette);
    kept.push_front(silhouette);
    if (kept.size() > kKeptSilhouettes) kept.pop_back();
}

std::map<std::pair<const Sprite*, int>, Made>& Cache() {
    static std::map<std::pair<const Sprite*, int>, Made> cache;
    return cache;
}
std::map<const Sprite*, std::pair<std::weak_ptr<Sprite>, Color>>& Averages() {
    static std::map<const Sprite*, std::pair<std::weak_ptr<Sprite>, Color>> averages;
    return averages;
}
const bool cacheReset = StaticState::Register([] {
    Kept().clear();
    Cache().clear();
    Averages().clear();
});

Color MeanOfVisiblePixels(const Sprite& sprite) {
    // A coarse grid is plenty for a mean colour and keeps large pictures quick.
    constexpr int samples = 48;
    float r = 0, g = 0, b = 0;
    int counted = 0;
    for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
            const Color c =
                sprite.texture->GetPixel(static_cast<int>(sprite.rect.x + (i + 0.5f) * sprite.rect.width / samples),
                                         static_cast<int>(sprite.rect.y + (j + 0.5f) * sprite.rect.height / samples));
            if (c.a < 0.9f) continue;
            r += c.r;
            g += c.g;
            b += c.b;
            ++counted;
        }
    }
    if (counted == 0) return Color::white();
    return {r / counted, g / counted, b / counted, 1};
}

// Alpha of the source region, row by row from its top-left.
std::vector<float> AlphaOf(const Sprite& sprite, int width, int height) {
    std::vector<float> alpha(static_cast<size_t>(width) * height);
    const int left = static_cast<int>(sprite.rect.x), top = static_cast<int>(sprite.rect.y);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[static_cast<size_t>(y) * width + x] = sprite.texture->GetPixel(left + x, top + y).a;
    return alpha;
}

// A neighbour within `margin` pixels and how much its alpha counts there.
struct Reach {
    int dx, dy;
    float weight;
};

// Every neighbour within `margin`, the strongest first.
std::vector<Reach> ReachesWithin(int margin) {
    std::vector<Reach> reaches;
    for (int dy = -margin; dy <= margin; ++dy)
        for (int dx = -margin; dx <= margin; ++dx) {
            const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (distance <= margin) reaches.push_back({dx, dy, 1 - distance / (margin + 1)});
        }
    std::stable_sort(reaches.begin(), reaches.end(),
                     [](const Reach& a, const Reach& b) { return a.weight > b.weight; });
    return reaches;
}

// Each pixel takes the strongest alpha within `margin` pixels, weakened with the distance. An
// alpha is at most 1, so once the best found beats the next neighbour's weight none further can
// beat it: inside the shape the first look settles it.
std::vector<float> Grown(const std::vector<float>& alpha, int width, int height, int margin) {
    const int grownWidth = width + 2 * margin, grownHeight = height + 2 * margin;
    const std::vector<Reach> reaches = ReachesWithin(margin);
    std::vector<float> grown(static_cast<size_t>(grownWidth) * grownHeight, 0.0f);
    for (int y = 0; y < grownHeight; ++y) {
        for (int x = 0; x < grownWidth; ++x) {
            float best = 0;
            for (const Reach& reach : reaches) {
                if (best >= reach.weight) break;
                const int sx = x - margin + reach.dx, sy = y - margin + reach.dy;
                if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
                best = std::max(best, alpha[static_cast<size_t>(sy) * width + sx] * reach.weight);
            }
            grown[static_cast<size_t>(y) * grownWidth + x] = best;
        }
    }
    return grown;
}

// The original alpha taken out of the grown one, leaving the rim.
void Hollow(std::vector<float>& grown, const std::vector<float>& alpha, int width, int height, int margin) {
    const int grownWidth = width + 2 * margin;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float& rim = grown[static_cast<size_t>(y + margin) * grownWidth + x + margin];
            rim = std::max(0.0f, rim - alpha[static_cast<size_t>(y) * width + x]);
        }
}

// The shape's alpha (grown, hollowed) from the source region. The source's decoded pixels are
// let go afterwards; its file gives them again if ever needed.
std::vector<uint8_t> ShapeAlpha(const Sprite& source, int margin, bool hollow) {
    const int width = std::max(1, static_cast<int>(source.rect.width));
    const int height = std::max(1, static_cast<int>(source.rect.height));
    const std::vector<float> original = AlphaOf(source, width, height);
    source.texture->ReleaseDecodedPixels();
    std::vector<float> alpha = margin > 0 ? Grown(original, width, height, margin) : original;
    if (hollow) Hollow(alpha, original, width, height, margin);
    std::vector<uint8_t> bytes(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) bytes[i] = Color::ToByte(alpha[i]);
    return bytes;
}

// The pixels are made only when the picture is first drawn or read: a flash that is never drawn
// (a headless run) costs no decoding. The shape's alpha is kept (a quarter of the pixels), so
// drawing it again after its renderer texture was let go, or on a new renderer, decodes nothing.
std::shared_ptr<Sprite> Make(const std::shared_ptr<Sprite>& source, int margin, bool hollow) {
    const int width = std::max(1, static_cast<int>(source->rect.width));
    const int height = std::max(1, static_cast<int>(source->rect.height));
    const int outWidth = width + 2 * margin, outHeight = height + 2 * margin;
    auto sprite = std::make_shared<Sprite>();
    Sprite region;  // what the maker reads: the source's picture and rectangle, not the sprite itself
    region.texture = source->texture;
    region.rect = source->rect;
    auto alpha = std::make_shared<std::vector<uint8_t>>();
    sprite->texture = Texture::FromMaker(outWidth, outHeight, [region, margin, hollow, alpha] {
        if (alpha->empty()) *alpha = ShapeAlpha(region, margin, hollow);
        std::vector<uint8_t> rgba(alpha->size() * 4, 255);
        for (size_t i = 0; i < alpha->size(); ++i) rgba[i * 4 + 3] = (*alpha)[i];
        return rgba;
    });
    sprite->rect = {0, 0, static_cast<float>(outWidth), static_cast<float>(outHeight)};
    sprite->pivot = {(source->pivot.x * width + margin) / outWidth, (source->pivot.y * height + margin) / outHeight};
    sprite->pixelsPerUnit = source->pixelsPerUnit;
    sprite->name = source->name + "_silhouette";
    return sprite;
}

// A silhouette is made once for a source and shared while it is shown or among the latest used
// (KeepAsLatest): flashes come back with every stage, and making the shape again would decode
// the source's file again.
std::shared_ptr<Sprite> Cached(const std::shared_ptr<Sprite>& sprite, int margin, bool hollow) {
    if (!sprite || !sprite->texture) return nullptr;
    margin = std::max(0, margin);
    auto& cache = Cache();
    const std::pair<const Sprite*, int> key{sprite.get(), hollow ? -1 - margin : margin};
    std::shared_ptr<Sprite> silhouette;
    if (auto found = cache.find(key); found != cache.end() && found->second.source.lock() == sprite)
        silhouette = found->second.silhouette.lock();
    if (!silhouette) {
        std::erase_if(cache, [](const auto& entry) { return entry.second.silhouette.expired(); });
        silhouette = Make(sprite, margin, hollow);
        cache[key] = {sprite, silhouette};
    }
    KeepAsLatest(silhouette);
    return silhouette;
}
}  // namespace

std::shared_ptr<Sprite> SpriteSilhouette::Of(const std::shared_ptr<Sprite>& sprite, int margin) {
    return Cached(sprite, margin, false);
}

std::shared_ptr<Sprite> SpriteSilhouette::Outline(const std::shared_ptr<Sprite>& sprite, int margin) {
    return Cached(sprite, margin, true);
}

Color SpriteSilhouette::AverageColor(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->texture) return Color::white();
    // Reading a picture's pixels may decode its file again: once per picture is enough.
    auto& known = Averages()[sprite.get()];
    if (known.first.lock() != sprite) {
        known = {sprite, MeanOfVisiblePixels(*sprite)};
        sprite->texture->ReleaseDecodedPixels();
    }
    return known.second;
}
