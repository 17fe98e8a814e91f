#pragma once
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/TextStyle.h"

// Rendered labels by style, shared by every Text of a UIModule: an unchanged label costs a
// lookup per frame. Holds at most `capacity` textures and kPixelBudget bytes of their pixels,
// dropping the least recently used.
class TextCache {
public:
    explicit TextCache(size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `style`, rendered on first use; null when the font cannot be loaded or
    // the label has no visible pixels.
    std::shared_ptr<Texture> Get(const TextStyle& style);

    size_t renderCount() const { return renders; }
    size_t size() const { return entries.size(); }

private:
    struct StyleHash {
        size_t operator()(const TextStyle& s) const { return s.Hash(); }
    };
    struct Entry {
        TextStyle style;
        std::shared_ptr<Texture> texture;
    };
    class Fonts;

    std::shared_ptr<Texture> Render(const TextStyle& style);
    static size_t BytesOf(const Entry& entry);

    // Twice the labels of the fullest screen at 1080 x 1920.
    static constexpr size_t kPixelBudget = size_t{4} << 20;
    size_t pixelBytes = 0;

    size_t capacity;
    size_t renders = 0;
    std::list<Entry> entries;  // most recently used first
    std::unordered_map<TextStyle, std::list<Entry>::iterator, StyleHash> index;
    std::shared_ptr<Fonts> fonts;
};
