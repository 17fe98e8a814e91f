/*
 * Checks the triangles that fill a rectangle like a clock hand sweeping from the top, by count,
 * area and position, and the range of an image's fill amount.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RadialFill.h"

namespace {
// Adds up half the cross product of each vertex triple; the absolute value makes the winding
// irrelevant.
float Area(const std::vector<UIVertex>& v) {
    float total = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return total;
}

TEST(UiRadialFill, CoversTheFilledShareOfTheRectangle) {
    const Rect dest{100, 50, 200, 400};
    // The fan gains a triangle for each corner passed. A quarter runs from top centre over one
    // corner to the right edge, giving 2; a half passes two corners, giving 3; the whole passes
    // four, giving 5.
    const struct {
        float amount;
        size_t triangles;
    } cases[] = {{0, 0}, {0.25f, 2}, {0.5f, 3}, {0.75f, 4}, {1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        auto vertices = RadialFill::Build(dest, {0, 0, 1, 1}, c.amount, Color::white());
        EXPECT_EQ(c.triangles * 3, vertices.size());
        EXPECT_NEAR(c.amount * dest.width * dest.height, Area(vertices), 0.5f);
    }
}

TEST(UiRadialFill, StartsAtTheTopAndTurnsClockwise) {
    const Rect dest{0, 0, 100, 100};
    auto quarter = RadialFill::Build(dest, {0, 0, 1, 1}, 0.25f, Color::white());
    ASSERT_EQ(6u, quarter.size());
    EXPECT_EQ((Vector2{50, 50}), quarter[0].position);  // centre
    EXPECT_EQ((Vector2{50, 0}), quarter[1].position);   // top centre (frame y runs down)
    EXPECT_EQ((Vector2{100, 0}), quarter[2].position);  // top-right corner
    EXPECT_NEAR(100, quarter[5].position.x, 1e-3f);     // ends at the middle of the right edge
    EXPECT_NEAR(50, quarter[5].position.y, 1e-3f);
    EXPECT_NEAR(1.0f, quarter[5].uv.x, 1e-5f);  // uvs follow the positions
    EXPECT_NEAR(0.5f, quarter[5].uv.y, 1e-5f);
}

TEST(UiRadialFill, ImageClampsItsFillAmount) {
    Image image;
    image.SetFillAmount(1.7f);
    EXPECT_EQ(1.0f, image.fillAmount());
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(0.0f, image.fillAmount());
}
}  // namespace
