/*
 * Checks how labels become pictures: which styles share a cached picture, which picture is dropped
 * when the cache is full, and what shape the pixels take. Most tests call TextCache::Get directly
 * with a TextStyle and judge by renderCount, which rises only when a picture is really made, or by
 * comparing the returned pointers. The others put Text components on a canvas and run frames.
 * Pictures are shared pointers, so a test may keep one after the cache has dropped it or is gone
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"

namespace {
TEST(UiText, AFontIsFound) { EXPECT_FALSE(Text::FontPath().empty()); }

TEST(UiText, SameLabelRendersOnce) {
    UiTestWorld world;
    GameObject* canvas = world.MakeCanvas();
    // Builds a label that fills the canvas; the two made below differ in nothing, so they can
    // share one picture.
    auto label = [&](const std::string& content) {
        GameObject* e = UiTestWorld::MakeElement(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Text* t = e->AddComponent<Text>();
        t->text = content;
        return t;
    };
    Text* first = label("Stage 12");
    label("Stage 12");
    TextCache& cache = world.ui->textCache();
    world.engine.RunFrame();
    world.engine.RunFrame();
    EXPECT_EQ(1u, cache.renderCount());  // two labels, two frames, one render

    first->color.a = 0.5f;  // a fade only tints the cached picture
    world.engine.RunFrame();
    EXPECT_EQ(1u, cache.renderCount());

    // The second label still shows the old text, so exactly one new picture is needed and the
    // count goes from 1 to 2.
    first->text = "Stage 13";
    world.engine.RunFrame();
    EXPECT_EQ(2u, cache.renderCount());
}

TEST(UiText, CacheKeysOnEverythingThatChangesPixels) {
    // Room for eight pictures, more than the five styles used, so nothing is dropped and every
    // extra render means a different key.
    TextCache cache(8);
    TextStyle base;
    base.content = "Wait for\n2:5:9";
    base.fontPath = Text::FontPath();
    base.pixelSize = 24;
    auto rendered = cache.Get(base);
    ASSERT_NE(nullptr, rendered);
    EXPECT_EQ(rendered, cache.Get(base));

    TextStyle bigger = base, red = base, outlined = base, right = base;
    bigger.pixelSize = 30;
    red.color = Color::red();
    outlined.effect = TextEffect::Outline;
    outlined.effectPixels = 2;
    // Alignment shows only because the content has two lines of unequal length; with one line
    // there would be nothing to shift.
    right.horizontalAlignment = 2;
    for (const TextStyle& other : {bigger, red, outlined, right}) cache.Get(other);
    // One render for the base style and one for each of the four variants; the repeated request
    // for the base added none.
    EXPECT_EQ(5u, cache.renderCount());
    EXPECT_GT(cache.Get(outlined)->width(), rendered->width());
}

TEST(UiText, CacheOfChangingLargeLabelsStaysWithinItsPixelBudget) {
    TextCache cache;
    TextStyle style;
    style.fontPath = Text::FontPath();
    style.pixelSize = 160;
    size_t largest = 0;
    // A countdown at a large size: a new picture every second for two minutes.
    for (int second = 0; second < 120; ++second) {
        // Two separate numbers keep every text distinct: 7 gives "1:07", 42 gives "1:42" and 119
        // gives "1:119".
        style.content = "Wait for 1:" + std::to_string(second / 10) + std::to_string(second % 10);
        const auto picture = cache.Get(style);
        ASSERT_NE(picture, nullptr);
        // Counts four bytes for each pixel.
        largest = std::max(largest, static_cast<size_t>(picture->width()) * picture->height() * 4);
    }
    EXPECT_LT(cache.size(), 120u) << "the oldest countdown pictures are dropped";
    // The budget is 4 MiB, 4194304 bytes, and one picture of the largest size is allowed on top of
    // it.
    EXPECT_LE(cache.size() * largest, (size_t{4} << 20) + largest);
    EXPECT_EQ(cache.Get(style), cache.Get(style)) << "the latest is still held";
}

TEST(UiText, ALabelComposesAgainAfterLettingGoOfItsPixelsEvenWhenItsCacheIsGone) {
    // Held by pointer so that the cache can be destroyed in the middle of the test while the label
    // lives on.
    auto cache = std::make_unique<TextCache>();
    TextStyle style;
    style.content = "Best 12";
    style.fontPath = Text::FontPath();
    style.pixelSize = 30;
    style.effect = TextEffect::Outline;
    style.effectPixels = 2;
    const std::shared_ptr<Texture> label = cache->Get(style);
    ASSERT_NE(label, nullptr);
    // Reads the alpha of every pixel, row by row, so two calls can be compared as plain lists.
    auto pixels = [&] {
        std::vector<float> values;
        for (int y = 0; y < label->height(); ++y)
            for (int x = 0; x < label->width(); ++x) values.push_back(label->GetPixel(x, y).a);
        return values;
    };
    const std::vector<float> first = pixels();
    // Without a visible pixel the comparison at the end would hold for two blank pictures and
    // prove nothing.
    ASSERT_GT(*std::max_element(first.begin(), first.end()), 0.5f);
    // The copy above must be taken first: from here on the label has to compose its pixels anew,
    // and the next line removes the cache it came from.
    label->ReleaseDecodedPixels();  // as when the renderer holds it
    cache.reset();
    EXPECT_EQ(pixels(), first);
}

TEST(UiText, LineBreaksStackLines) {
    TextCache cache;
    TextStyle one;
    one.content = "Grap";
    one.fontPath = Text::FontPath();
    one.pixelSize = 20;
    TextStyle two = one;
    two.content = "Grap\nGift";
    // Half as much height again is enough to tell two lines from one without fixing the font's
    // line spacing. Multiplying before dividing keeps the integer arithmetic from losing the half.
    EXPECT_GT(cache.Get(two)->height(), cache.Get(one)->height() * 3 / 2);
}

TEST(UiText, CacheStaysWithinItsCapacity) {
    TextCache cache(3);
    TextStyle style;
    style.fontPath = Text::FontPath();
    style.pixelSize = 16;
    for (int i = 0; i < 10; ++i) {
        style.content = std::to_string(i);
        cache.Get(style);
    }
    EXPECT_EQ(3u, cache.size());
    style.content = "9";
    cache.Get(style);  // still held
    style.content = "0";
    cache.Get(style);  // was dropped: rendered again
    // Ten renders in the loop leave 7, 8 and 9 held; "9" is found, "0" is made again, which gives
    // 11.
    EXPECT_EQ(11u, cache.renderCount());
}

// The least recently used label goes first, not the oldest made: a label asked for every frame
// stays however long ago it was rendered.
TEST(UiText, CacheDropsTheLeastRecentlyUsedLabel) {
    TextCache cache(3);
    TextStyle style;
    style.fontPath = Text::FontPath();
    style.pixelSize = 16;
    const auto get = [&](const char* content) {
        style.content = content;
        return cache.Get(style);
    };
    const auto first = get("A");
    get("B");
    get("C");
    // Besides checking the pointer, this request makes A the most recently used, leaving B as the
    // next to go.
    EXPECT_EQ(get("A"), first) << "still held";
    get("D");  // one too many: B is the one least recently asked for
    // A, B, C and D were rendered once each; the second request for A cost nothing.
    EXPECT_EQ(4u, cache.renderCount());
    EXPECT_EQ(get("A"), first);
    get("C");
    get("D");
    EXPECT_EQ(4u, cache.renderCount()) << "A, C and D stayed";
    get("B");
    EXPECT_EQ(5u, cache.renderCount()) << "B was dropped";
}

// Where a label's clearly visible pixels lie: all of them, and those of the text's own colour.
struct Coverage {
    struct Box {
        // Starts inside out, so the first Add sets all four sides. A box that received no pixel
        // keeps right at -1, below left, which is how the test tells that no text was found.
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        void Add(int x, int y) {
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    };
    Box any, text;
    explicit Coverage(const Texture& label) {
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x) {
                const Color c = label.GetPixel(x, y);
                if (c.a > 0.5f) any.Add(x, y);
                // Stricter than the line above: only nearly opaque, nearly pure red counts as
                // text, so blue effect pixels and blended edges go into `any` alone.
                if (c.a > 0.9f && c.r > 0.9f && c.b < 0.1f) text.Add(x, y);
            }
    }
};

// Red text with a blue effect 4 pixels wide: a shadow lies right of and below the text, which
// stays where it was; an outline grows on every side, the text moving in by its width.
TEST(UiText, AShadowGrowsOnlyRightAndDownAnOutlineEveryWay) {
    constexpr int kEffect = 4;
    TextCache cache;
    TextStyle plain;
    plain.content = "Hi";
    plain.fontPath = Text::FontPath();
    plain.pixelSize = 40;
    plain.color = Color::red();
    TextStyle shadow = plain, outline = plain;
    shadow.effect = TextEffect::Shadow;
    outline.effect = TextEffect::Outline;
    for (TextStyle* effect : {&shadow, &outline}) {
        effect->effectColor = Color::blue();
        effect->effectPixels = kEffect;
    }
    const auto plainLabel = cache.Get(plain), shadowLabel = cache.Get(shadow), outlineLabel = cache.Get(outline);
    // Coverage takes references, so a null label must end the test before the next line.
    ASSERT_TRUE(plainLabel && shadowLabel && outlineLabel);
    const Coverage p(*plainLabel), s(*shadowLabel), o(*outlineLabel);
    ASSERT_GE(p.text.right, p.text.left) << "the plain label shows its text";

    EXPECT_EQ(shadowLabel->width(), plainLabel->width() + kEffect);
    EXPECT_EQ(shadowLabel->height(), plainLabel->height() + kEffect);
    EXPECT_EQ(s.text.left, p.text.left);
    EXPECT_EQ(s.text.top, p.text.top);
    EXPECT_EQ(s.any.left, p.any.left) << "nothing left of the text";
    EXPECT_EQ(s.any.top, p.any.top) << "nothing above it";
    // The shadow is the text moved by 4 pixels, so the far edges move by exactly that much while
    // the near ones stay.
    EXPECT_EQ(s.any.right, p.any.right + kEffect);
    EXPECT_EQ(s.any.bottom, p.any.bottom + kEffect);

    EXPECT_EQ(outlineLabel->width(), plainLabel->width() + 2 * kEffect);
    EXPECT_EQ(outlineLabel->height(), plainLabel->height() + 2 * kEffect);
    EXPECT_NEAR(o.text.left, p.text.left + kEffect, 1);
    EXPECT_NEAR(o.text.top, p.text.top + kEffect, 1);
    // The outline should reach 4 pixels beyond the text; asking for 3 leaves one pixel for soft
    // edges.
    EXPECT_LE(o.any.left, o.text.left - (kEffect - 1));
    EXPECT_LE(o.any.top, o.text.top - (kEffect - 1));
    EXPECT_GE(o.any.right, o.text.right + (kEffect - 1));
    EXPECT_GE(o.any.bottom, o.text.bottom + (kEffect - 1));
}

TEST(UiText, MissingFontWarnsAndDrawsNothing) {
    std::vector<std::string> warnings;
    // The sink refers to the local list of warnings, so it has to be taken out again before the
    // test ends.
    Log::SetSink([&](Log::Level level, const std::string& m) {
        if (level == Log::Level::Warning) warnings.push_back(m);
    });
    TextCache cache;
    TextStyle style;
    style.content = "x";
    style.fontPath = "/nonexistent/font.ttf";
    style.pixelSize = 16;
    EXPECT_EQ(nullptr, cache.Get(style));
    // Another text is another cache entry, yet the same font path must not warn a second time.
    style.content = "y";
    cache.Get(style);
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // sink pointing at a dead list.
    Log::SetSink({});
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("/nonexistent/font.ttf"));
}
}  // namespace

// A ten-digit balance in a label sized for four: shrunk it keeps inside its rectangle, unshrunk
// it spills out of it (which is what the option is for).
TEST(UiText, ShrinkToFitKeepsALongLineInsideItsWidth) {
    for (bool shrink : {true, false}) {
        UiTestWorld world({540, 960});
        GameObject* canvas = world.MakeCanvas();
        // 184 x 90 canvas units in the middle: frame pixels x 224..316.
        GameObject* box = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-92, -45}, {92, 45});
        Text* label = box->AddComponent<Text>();
        label->text = "9876543210";
        label->fontSize = 60;
        label->color = Color::white();
        label->shrinkToFit = shrink;
        world.render->RequestCapture();
        world.engine.RunFrame();
        CapturedFrame frame = world.render->TakeCapturedFrame();
        int outside = 0;
        // The rows cover the box's full height, about 457 to 503, with room to spare; the columns
        // stand 4 to 24 pixels outside its sides. White text shows in the red channel, the first
        // byte of a pixel.
        for (int y = 430; y < 530; ++y)
            for (int x : {200, 210, 220, 320, 330, 340})
                if (frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3] > 128) ++outside;
        if (shrink) EXPECT_EQ(0, outside) << "shrunk: no lit pixel beside the box";
        else EXPECT_GT(outside, 0) << "unshrunk: the digits reach past the box";
    }
}
