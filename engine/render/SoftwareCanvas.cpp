#include "engine/render/SoftwareCanvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/render/SoftwarePicture.h"
#include "engine/render/TurnedBlend.h"

namespace {
struct ImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageRelease>;

struct Bytes {
    uint8_t r, g, b, a;
};

Bytes ToBytes(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

uint16_t Wide(uint32_t byte) { return static_cast<uint16_t>(byte * 257); }

uint32_t TimesAlpha(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

pixman_color_t Premultiplied(Bytes c) {
    return {Wide(TimesAlpha(c.r, c.a)), Wide(TimesAlpha(c.g, c.a)), Wide(TimesAlpha(c.b, c.a)), Wide(c.a)};
}

SoftwareCanvas::Box Intersect(SoftwareCanvas::Box a, SoftwareCanvas::Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Empty(SoftwareCanvas::Box b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }

// SDL's software renderer cuts a rectangle's corner and its size to whole pixels apart.
SoftwareCanvas::Box Truncated(Rect r) {
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    return {x, y, x + static_cast<int>(r.width), y + static_cast<int>(r.height)};
}

// Where a destination pixel reads the picture: the inverse of "stretch the source over dest,
// mirror it there, turn it clockwise about the pivot" (frame pixels, y down).
pixman_f_transform_t FrameToSource(const TextureDraw& d, Rect dest, float sourceWidth, float sourceHeight) {
    const double turn = d.angleDegreesClockwise * Mathf::Deg2Rad, c = std::cos(turn), s = std::sin(turn);
    const bool centred = d.pivotInDestPx.x < 0 && d.pivotInDestPx.y < 0;
    const double px = dest.x + (centred ? dest.width / 2 : d.pivotInDestPx.x);
    const double py = dest.y + (centred ? dest.height / 2 : d.pivotInDestPx.y);
    const double kx = (d.flipX ? -1.0 : 1.0) * sourceWidth / dest.width;
    const double ky = (d.flipY ? -1.0 : 1.0) * sourceHeight / dest.height;
    const double ox = d.flipX ? sourceWidth : 0, oy = d.flipY ? sourceHeight : 0;
    pixman_f_transform_t m{};
    m.m[0][0] = kx * c;
    m.m[0][1] = kx * s;
    m.m[0][2] = ox + kx * (-c * px - s * py + px - dest.x);
    m.m[1][0] = -ky * s;
    m.m[1][1] = ky * c;
    m.m[1][2] = oy + ky * (s * px - c * py + py - dest.y);
    m.m[2][2] = 1;
    return m;
}

// The pixels a picture of this size can touch: the bounds of its corners in the frame.
SoftwareCanvas::Box Reach(const pixman_f_transform_t& frameToSource, double sourceWidth, double sourceHeight) {
    pixman_f_transform_t sourceToFrame;
    if (!pixman_f_transform_invert(&sourceToFrame, &frameToSource)) return {};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {sourceWidth, 0.0}, {0.0, sourceHeight}, {sourceWidth, sourceHeight}}) {
        double v[3] = {x, y, 1};
        pixman_f_transform_point(&sourceToFrame, reinterpret_cast<pixman_f_vector_t*>(v));
        x0 = std::min(x0, v[0]), y0 = std::min(y0, v[1]), x1 = std::max(x1, v[0]), y1 = std::max(y1, v[1]);
    }
    auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    return {whole(std::floor(x0)), whole(std::floor(y0)), whole(std::ceil(x1)), whole(std::ceil(y1))};
}

// Filtering costs three to four times a plain pick of the nearest pixel. It is kept where it shows:
// a picture scaled down a little or turned at about its own size keeps smooth edges. A picture
// stretched to half again its size or more was made soft for it (the curtain), and a turned one
// over a quarter of the frame is soft light (the rays): from half its size up, the nearest pixel
// looks the same.
pixman_filter_t Filter(bool turned, Rect dest, float sourceWidth, float sourceHeight, SoftwareCanvas::Box area,
                       SoftwareCanvas::Box frame) {
    const float scaleX = std::abs(dest.width) / sourceWidth, scaleY = std::abs(dest.height) / sourceHeight;
    if (!turned && scaleX == 1 && scaleY == 1) return PIXMAN_FILTER_NEAREST;  // a copy
    if (!turned && scaleX >= 1.5f && scaleY >= 1.5f) return PIXMAN_FILTER_NEAREST;
    const auto pixels = [](SoftwareCanvas::Box b) { return static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0); };
    const bool large = pixels(area) * 4 > pixels(frame);
    return turned && large && scaleX >= 0.5f && scaleY >= 0.5f ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
}

Image Solid(pixman_color_t colour, bool perChannel) {
    Image image(pixman_image_create_solid_fill(&colour));
    if (image && perChannel) pixman_image_set_component_alpha(image.get(), 1);
    return image;
}
}  // namespace

SoftwareCanvas::~SoftwareCanvas() {
    if (frame) pixman_image_unref(frame);
}

bool SoftwareCanvas::Target(uint32_t* pixels, int width, int height, int pitchBytes) {
    if (frame && pixels == framePixels && width == frameWidth && height == frameHeight && pitchBytes == framePitch)
        return true;
    if (frame) pixman_image_unref(frame);
    frame = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, pixels, pitchBytes);
    framePixels = pixels;
    frameWidth = frame ? width : 0;
    frameHeight = frame ? height : 0;
    framePitch = pitchBytes;
    return frame != nullptr;
}

void SoftwareCanvas::Fill(Rect destPx, Color color, Box clip) {
    const Bytes c = ToBytes(color);
    const Box area = Intersect(Intersect(Truncated(destPx), clip), Whole());
    if (!frame || c.a == 0 || Empty(area)) return;
    const pixman_box32_t box{area.x0, area.y0, area.x1, area.y1};
    const pixman_color_t colour = Premultiplied(c);
    pixman_image_fill_boxes(c.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, frame, &colour, 1, &box);
}

void SoftwareCanvas::Draw(const SoftwarePicture& picture, const TextureDraw& d, Box clip) {
    const Bytes tint = ToBytes(d.tint);
    if (!frame || tint.a == 0) return;
    const Box source =
        Intersect({static_cast<int>(std::floor(d.sourcePx.x)), static_cast<int>(std::floor(d.sourcePx.y)),
                   static_cast<int>(std::ceil(d.sourcePx.xMax())), static_cast<int>(std::ceil(d.sourcePx.yMax()))},
                  {0, 0, picture.width(), picture.height()});
    const SoftwarePicture::Box kept = picture.keptPart();
    // Outside the kept part the picture is clear: nothing to draw there.
    const Box held = Intersect(source, {kept.x0, kept.y0, kept.x1, kept.y1});
    if (Empty(held)) return;
    const float sourceWidth = static_cast<float>(source.x1 - source.x0);
    const float sourceHeight = static_cast<float>(source.y1 - source.y0);
    const bool turned = d.angleDegreesClockwise != 0;
    // Unturned, the picture covers whole pixels, as SDL places it; turned, it has soft edges.
    const Box whole = Truncated(d.destPx);
    const Rect dest = turned ? d.destPx
                             : Rect{static_cast<float>(whole.x0), static_cast<float>(whole.y0),
                                    static_cast<float>(whole.x1 - whole.x0), static_cast<float>(whole.y1 - whole.y0)};
    if (dest.width == 0 || dest.height == 0) return;
    pixman_f_transform_t toHeld = FrameToSource(d, dest, sourceWidth, sourceHeight);
    toHeld.m[0][2] -= held.x0 - source.x0;
    toHeld.m[1][2] -= held.y0 - source.y0;
    const int heldWidth = held.x1 - held.x0, heldHeight = held.y1 - held.y0;
    Box reach = Reach(toHeld, heldWidth, heldHeight);
    if (!turned) reach = Intersect(whole, {reach.x0 - 1, reach.y0 - 1, reach.x1 + 1, reach.y1 + 1});
    const Box area = Intersect(Intersect(reach, clip), Whole());
    if (Empty(area)) return;
    const uint32_t* words =
        picture.words() + static_cast<ptrdiff_t>(held.y0 - kept.y0) * picture.pitchWords() + (held.x0 - kept.x0);

    const pixman_filter_t filter = Filter(turned, dest, sourceWidth, sourceHeight, area, Whole());
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (turned && white && filter == PIXMAN_FILTER_BILINEAR && TurnedBlend::Available()) {
        const double m[2][3] = {{toHeld.m[0][0], toHeld.m[0][1], toHeld.m[0][2]},
                                {toHeld.m[1][0], toHeld.m[1][1], toHeld.m[1][2]}};
        TurnedBlend::Over({words, heldWidth, heldHeight, picture.pitchWords()}, m,
                          {framePixels, framePitch / 4, area.x0, area.y0, area.x1, area.y1}, tint.a);
        return;
    }

    // The source rectangle on its own, so that filtering never reaches a neighbour on the sheet.
    Image image(pixman_image_create_bits_no_clear(picture.opaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, heldWidth,
                                                  heldHeight, const_cast<uint32_t*>(words), picture.pitchWords() * 4));
    pixman_transform_t transform;
    if (!image || !pixman_transform_from_pixman_f_transform(&transform, &toHeld)) return;
    pixman_image_set_transform(image.get(), &transform);
    pixman_image_set_filter(image.get(), filter, nullptr, 0);
    // An unturned picture's edge pixels repeat outwards, as SDL's stretch clamps to them (where
    // a clear margin was let go, the clear pixel kept beside it repeats).
    pixman_image_set_repeat(image.get(), turned ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);

    auto composite = [&](pixman_op_t op, pixman_image_t* mask) {
        pixman_image_composite32(op, image.get(), mask, frame, area.x0, area.y0, 0, 0, area.x0, area.y0,
                                 area.x1 - area.x0, area.y1 - area.y0);
    };
    const Image fade = tint.a < 255 ? Solid({0, 0, 0, Wide(tint.a)}, false) : nullptr;
    if (white) {
        composite(picture.opaque() && !fade && !turned ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, fade.get());
        return;
    }
    // A coloured tint scales each channel on its own: take away what the picture covers, then
    // add its tinted colour.
    const Image colour = Solid({Wide(TimesAlpha(tint.r, tint.a)), Wide(TimesAlpha(tint.g, tint.a)),
                                Wide(TimesAlpha(tint.b, tint.a)), Wide(tint.a)},
                               true);
    composite(PIXMAN_OP_OUT_REVERSE, fade.get());
    composite(PIXMAN_OP_ADD, colour.get());
}
