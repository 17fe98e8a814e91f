/*
 * Draws a transformed picture over frame pixels, one destination row at a time. For each row the
 * matrix gives a starting source point, Narrow trims the steps that miss the picture, and the rest
 * walk the source in 16.16 fixed point. Each step fetches a 2 x 2 block of texels, filters it,
 * scales it by the alpha and blends it over the frame word. Builds without SSE2 get an Over that
 * draws nothing, so Available must be asked first.
 */
#include "engine/render/TurnedBlend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>

namespace {
// x / 255, rounded, for every x up to 255 * 255 in each 16-bit lane.
__m128i DivideBy255(__m128i x) {
    // The largest input, 65025, becomes 65153 and then 65407 after adding its high byte: still
    // inside 16 bits, and the shift gives 255.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

uint32_t Texel(const TurnedBlend::Source& s, int64_t i, int64_t j) {
    // Clear texels around the picture make its edges fade out through the filter.
    if (i < 0 || j < 0 || i >= s.width || j >= s.height) return 0;
    return s.words[j * s.pitchWords + i];
}

// Two horizontal neighbours (i, j) and (i + 1, j) as one 64-bit word.
uint64_t Pair(const TurnedBlend::Source& s, int64_t i, int64_t j, bool inside) {
    if (inside) {
        uint64_t pair;
        // The low half receives texel i, the same order the slower path below builds. memcpy
        // allows an address that is not 8-byte aligned.
        __builtin_memcpy(&pair, s.words + j * s.pitchWords + i, sizeof pair);
        return pair;
    }
    return uint64_t{Texel(s, i, j)} | uint64_t{Texel(s, i + 1, j)} << 32;
}

// The filtered texel at 16.16 fixed-point (u, v), from texel centres: 16-bit lanes b, g, r, a.
__m128i Filtered(uint64_t top, uint64_t bottom, int64_t u, int64_t v) {
    const __m128i zero = _mm_setzero_si128();
    // The mask also holds left of the first texel: u = -16384 (-0.25) has i = -1 and wx = 192, so
    // texel 0 weighs three quarters.
    const int wx = static_cast<int>(u >> 8 & 0xFF), wy = static_cast<int>(v >> 8 & 0xFF);
    const __m128i across =
        _mm_set_epi16(static_cast<short>(wx), static_cast<short>(wx), static_cast<short>(wx), static_cast<short>(wx),
                      static_cast<short>(256 - wx), static_cast<short>(256 - wx), static_cast<short>(256 - wx),
                      static_cast<short>(256 - wx));
    const __m128i half = _mm_set1_epi16(128);
    auto row = [&](uint64_t pair) {
        // The weights sum to 256, so a lane reaches at most 65280, and 65408 with the rounding
        // half: no unsigned overflow.
        __m128i p = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(pair)), zero), across);
        p = _mm_add_epi16(p, _mm_srli_si128(p, 8));
        return _mm_srli_epi16(_mm_add_epi16(p, half), 8);
    };
    const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(row(top), _mm_set1_epi16(static_cast<short>(256 - wy))),
                                        _mm_mullo_epi16(row(bottom), _mm_set1_epi16(static_cast<short>(wy))));
    return _mm_srli_epi16(_mm_add_epi16(mixed, half), 8);
}
// The steps k of a row (0 <= k < count) whose coordinate start + k * step may lie in
// [low, high), give or take one: the pixels outside it are passed over without a look.
void Narrow(double start, double step, double low, double high, int& first, int& last) {
    if (step == 0) {
        if (start < low || start >= high) last = first;
        return;
    }
    double from = (low - start) / step, to = (high - start) / step;
    if (step < 0) std::swap(from, to);
    // The limits only ever tighten, so calls for u and v leave the overlap of both ranges.
    first = std::max(first, static_cast<int>(std::max(std::floor(from) - 1, -1.0)));
    last = std::min(last, static_cast<int>(std::min(std::ceil(to) + 1, 1e9)));
}
}  // namespace

bool TurnedBlend::Available() { return true; }

void TurnedBlend::Over(const Source& s, const double (&m)[2][3], const Target& t, uint8_t alpha) {
    constexpr double one = 65536.0;
    const auto du = static_cast<int64_t>(std::llround(m[0][0] * one));
    const auto dv = static_cast<int64_t>(std::llround(m[1][0] * one));
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i fade = _mm_set1_epi16(alpha);
    for (int y = t.y0; y < t.y1; ++y) {
        // Pixel centres, measured from texel centres.
        const double cx = t.x0 + 0.5, cy = y + 0.5;
        // With an identity matrix pixel 0 gives 0.5 - 0.5 = 0, exactly texel 0, so an unturned
        // picture stays sharp.
        const double u0 = m[0][0] * cx + m[0][1] * cy + m[0][2] - 0.5;
        const double v0 = m[1][0] * cx + m[1][1] * cy + m[1][2] - 0.5;
        int first = 0, last = t.x1 - t.x0;
        Narrow(u0, m[0][0], -1, s.width, first, last);
        Narrow(v0, m[1][0], -1, s.height, first, last);
        // Restarting from the doubles on every row keeps the rounding error of du and dv from
        // building up down the picture.
        auto u = static_cast<int64_t>(std::llround(u0 * one)) + first * du;
        auto v = static_cast<int64_t>(std::llround(v0 * one)) + first * dv;
        uint32_t* out = t.words + static_cast<int64_t>(y) * t.pitchWords;
        for (int x = t.x0 + first; x < t.x0 + last; ++x, u += du, v += dv) {
            const int64_t i = u >> 16, j = v >> 16;
            // The exact test, needed because Narrow keeps a step too many at either end.
            if (i < -1 || j < -1 || i >= s.width || j >= s.height) continue;
            const bool inside = i >= 0 && j >= 0 && i + 1 < s.width && j + 1 < s.height;
            const uint64_t top = Pair(s, i, j, inside), bottom = Pair(s, i, j + 1, inside);
            if ((top | bottom) == 0) continue;
            __m128i colour = Filtered(top, bottom, u, v);
            // Colour is premultiplied, so all four lanes fade together.
            if (alpha != 255) colour = DivideBy255(_mm_mullo_epi16(colour, fade));
            const __m128i cover = _mm_shufflelo_epi16(colour, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out[x])), zero);
            // Colour 128 with cover 128 over 200 gives 128 + 200 * 127 / 255 = 228.
            const __m128i blended =
                _mm_add_epi16(colour, DivideBy255(_mm_mullo_epi16(under, _mm_sub_epi16(full, cover))));
            out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(blended, zero)));
        }
    }
}
#else
bool TurnedBlend::Available() { return false; }

void TurnedBlend::Over(const Source&, const double (&)[2][3], const Target&, uint8_t) {}
#endif
