#pragma once
// Hostile Ogg Vorbis files made from a real one: bytes patched inside its pages, each page's
// checksum put right again so that the damage reaches the decoder instead of being dropped by
// the page reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class OggPages {
public:
    explicit OggPages(std::vector<uint8_t> file) : bytes(std::move(file)) {}

    // Where each page starts, and where its packet data begins.
    size_t PageCount() const { return Starts().size(); }
    size_t PageStart(size_t page) const { return Starts().at(page); }
    size_t BodyStart(size_t page) const { return PageStart(page) + 27 + bytes[PageStart(page) + 26]; }

    OggPages& Set(size_t at, std::initializer_list<uint8_t> values) {
        for (uint8_t v : values) bytes.at(at++) = v;
        return *this;
    }
    OggPages& SetU32(size_t at, uint32_t v) {
        return Set(at, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    // The granule position (frames decoded by the end of the page) of a page's header.
    OggPages& SetGranule(size_t page, uint64_t frames) {
        for (int i = 0; i < 8; ++i) bytes.at(PageStart(page) + 6 + i) = uint8_t(frames >> (8 * i));
        return *this;
    }
    uint64_t Granule(size_t page) const {
        uint64_t frames = 0;
        for (int i = 7; i >= 0; --i) frames = frames << 8 | bytes.at(PageStart(page) + 6 + i);
        return frames;
    }

    // The file with every page's checksum matching its bytes.
    std::vector<uint8_t> Sealed() const {
        std::vector<uint8_t> out = bytes;
        for (size_t start : Starts()) {
            const size_t end = std::min(out.size(), start + PageSize(start));
            for (int i = 0; i < 4; ++i) out[start + 22 + i] = 0;
            uint32_t crc = 0;
            for (size_t i = start; i < end; ++i) crc = crc << 8 ^ Table()[(crc >> 24) ^ out[i]];
            for (int i = 0; i < 4; ++i) out[start + 22 + i] = uint8_t(crc >> (8 * i));
        }
        return out;
    }

private:
    size_t PageSize(size_t start) const {
        const size_t segments = bytes[start + 26];
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s) size += bytes[start + 27 + s];
        return size;
    }
    std::vector<size_t> Starts() const {
        std::vector<size_t> starts;
        for (size_t at = 0; at + 27 <= bytes.size() && bytes[at] == 'O'; at += PageSize(at)) starts.push_back(at);
        return starts;
    }
    // Ogg's CRC-32: polynomial 0x04C11DB7, no reflection, starting from 0.
    static const uint32_t* Table() {
        static uint32_t table[256];
        static const bool made = [] {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t r = i << 24;
                for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
                table[i] = r;
            }
            return true;
        }();
        (void)made;
        return table;
    }

    std::vector<uint8_t> bytes;
};
