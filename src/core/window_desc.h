// The stored window description: the run time's window table with, per window, its header
// and its unit records. All numbers are 32-bit little-endian; texts are GBK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace core {

inline constexpr uint32_t kNoHandler = 0xFFFFFFFF;  // a handler reference of -1

struct EventBinding {
    uint32_t event = 0;
    int32_t handler = -1;  // handler reference; -1 = none
    bool operator==(const EventBinding&) const = default;
};

struct UnitRecord {
    uint32_t id = 0;
    uint32_t kind = 0;
    std::string name;
    std::string comment;
    int32_t left = 0, top = 0, width = 0, height = 0;
    uint32_t parent = 0;
    std::vector<uint32_t> children;
    std::vector<uint8_t> cursor;  // 4 bytes: index into the standard cursors, 0 = default
    std::string tag;
    uint32_t reservedWord = 0;
    uint32_t flags = 0;  // bit 0 visible, bit 1 disabled, bit 2 tab stop
    uint32_t tabOrder = 0;
    std::vector<EventBinding> events;
    std::vector<uint8_t> props;  // the kind's own property data, from index 8 on

    bool visible() const { return flags & 1; }
    bool disabled() const { return flags & 2; }
    bool tabStop() const { return flags & 4; }
    bool operator==(const UnitRecord&) const = default;
};

struct WindowDescription {
    uint32_t id = 0;
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    std::string text0;
    std::string text1;
    std::vector<UnitRecord> units;  // stored order
    bool operator==(const WindowDescription&) const = default;
};

// Packs windows into the stored form.
std::vector<uint8_t> WriteWindowData(const std::vector<WindowDescription>& windows);

// Reads the stored form, every length checked against what is left. False, with `out`
// unspecified, when the data is damaged (short, inconsistent lengths, trailing bytes).
bool ReadWindowData(const uint8_t* data, size_t size, std::vector<WindowDescription>& out);

// Offsets of the unit records within a packed unit block, counted from the end of its
// offset table (what the writer stores).
std::vector<uint32_t> UnitRecordOffsets(const std::vector<UnitRecord>& units);

}  // namespace core
