#include "core/window_desc.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace core {

namespace {

constexpr size_t kReservedBytes = 20;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 24));
}

void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
    out[at + 2] = uint8_t(v >> 16);
    out[at + 3] = uint8_t(v >> 24);
}

void PutZeros(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }

// A NUL-terminated text ends at its first zero byte, as the reader will see it.
void PutCText(std::vector<uint8_t>& out, const std::string& s) {
    const size_t n = std::strlen(s.c_str());
    out.insert(out.end(), s.begin(), s.begin() + n);
    out.push_back(0);
}

void PutCounted(std::vector<uint8_t>& out, const uint8_t* p, size_t n) {
    Put32(out, static_cast<uint32_t>(n));
    out.insert(out.end(), p, p + n);
}

// One unit record, its size word included.
std::vector<uint8_t> PackRecord(const UnitRecord& u) {
    std::vector<uint8_t> r;
    Put32(r, 0);  // size, filled in below
    Put32(r, u.kind);
    PutZeros(r, kReservedBytes);
    PutCText(r, u.name);
    PutCText(r, u.comment);
    Put32(r, 0);  // object slot
    Put32(r, static_cast<uint32_t>(u.left));
    Put32(r, static_cast<uint32_t>(u.top));
    Put32(r, static_cast<uint32_t>(u.width));
    Put32(r, static_cast<uint32_t>(u.height));
    Put32(r, 0);  // cursor slot
    Put32(r, u.parent);
    Put32(r, static_cast<uint32_t>(u.children.size()));
    for (uint32_t c : u.children) Put32(r, c);
    PutCounted(r, u.cursor.data(), u.cursor.size());
    PutCText(r, u.tag);
    Put32(r, u.reservedWord);
    Put32(r, u.flags);
    Put32(r, u.tabOrder);
    Put32(r, static_cast<uint32_t>(u.events.size()));
    for (const EventBinding& e : u.events) {
        Put32(r, e.event);
        Put32(r, static_cast<uint32_t>(e.handler));
    }
    PutZeros(r, kReservedBytes);
    r.insert(r.end(), u.props.begin(), u.props.end());
    Set32(r, 0, static_cast<uint32_t>(r.size() - 4));
    return r;
}

// Reads from a byte range that never grows. Every read first checks what is left, and
// counts are compared with what is left (divided, never multiplied), so no untrusted
// number takes part in an addition that could wrap in a 32-bit size_t.
class Cursor {
public:
    Cursor() = default;
    Cursor(const uint8_t* p, size_t n) : p_(p), left_(n) {}
    size_t left() const { return left_; }

    bool U32(uint32_t& v) {
        if (left_ < 4) return false;
        v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        Skip(4);
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Zeros(size_t n) {
        if (left_ < n) return false;
        if (std::any_of(p_, p_ + n, [](uint8_t b) { return b != 0; })) return false;
        Skip(n);
        return true;
    }
    bool CText(std::string& s) {
        const void* end = left_ ? std::memchr(p_, 0, left_) : nullptr;
        if (!end) return false;
        const size_t n = static_cast<const uint8_t*>(end) - p_;
        s.assign(reinterpret_cast<const char*>(p_), n);
        Skip(n + 1);
        return true;
    }
    // A 32-bit byte count, then the bytes, split off as their own cursor.
    bool Counted(Cursor& part) {
        uint32_t n;
        return U32(n) && Take(n, part);
    }
    bool Take(size_t n, Cursor& part) {
        if (left_ < n) return false;
        part = Cursor(p_, n);
        Skip(n);
        return true;
    }
    // `n` words, refused up front when they cannot fit.
    bool Words(uint32_t n, std::vector<uint32_t>& out) {
        if (n > left_ / 4) return false;
        out.resize(n);
        for (uint32_t& w : out) U32(w);
        return true;
    }
    void Rest(std::vector<uint8_t>& out) {
        out.assign(p_, p_ + left_);
        Skip(left_);
    }
    std::string RestText() {
        std::string s(reinterpret_cast<const char*>(p_), left_);
        Skip(left_);
        return s;
    }

private:
    void Skip(size_t n) {
        p_ += n;
        left_ -= n;
    }
    const uint8_t* p_ = nullptr;
    size_t left_ = 0;
};

// The record after its size word; `c` holds exactly the bytes that the size word counts.
bool ReadRecord(Cursor c, UnitRecord& u) {
    uint32_t objectSlot, cursorSlot, count;
    if (!c.U32(u.kind) || !c.Zeros(kReservedBytes) || !c.CText(u.name) || !c.CText(u.comment) ||
        !c.U32(objectSlot) || objectSlot != 0 || !c.I32(u.left) || !c.I32(u.top) ||
        !c.I32(u.width) || !c.I32(u.height) || !c.U32(cursorSlot) || cursorSlot != 0 ||
        !c.U32(u.parent) || !c.U32(count) || !c.Words(count, u.children))
        return false;
    Cursor cursor;
    if (!c.Counted(cursor)) return false;
    cursor.Rest(u.cursor);
    if (!c.CText(u.tag) || !c.U32(u.reservedWord) || !c.U32(u.flags) || !c.U32(u.tabOrder) ||
        !c.U32(count) || count > c.left() / 8)
        return false;
    u.events.resize(count);
    for (EventBinding& e : u.events) {
        c.U32(e.event);
        c.I32(e.handler);
    }
    if (!c.Zeros(kReservedBytes)) return false;
    c.Rest(u.props);
    return true;
}

// The unit block: ids, offsets, then the records back to back in the same order.
bool ReadUnitBlock(Cursor block, uint32_t count, std::vector<UnitRecord>& units) {
    if (count > block.left() / 8) return false;
    std::vector<uint32_t> ids, offsets;
    block.Words(count, ids);
    block.Words(count, offsets);
    const size_t recordsSize = block.left();
    units.clear();
    for (uint32_t i = 0; i < count; ++i) {
        // Offsets count from the end of the offset table; each must name where its record
        // actually starts, or the run time would look up a different record than we read.
        if (offsets[i] != recordsSize - block.left()) return false;
        uint32_t size;
        Cursor record;
        if (!block.U32(size) || !block.Take(size, record)) return false;
        UnitRecord& u = units.emplace_back();
        u.id = ids[i];
        if (!ReadRecord(record, u)) return false;
    }
    if (block.left() != 0) return false;

    // Ids must single out one unit each, and parent and child references must name a unit
    // of this window (0 standing for the window itself, or separating tab pages).
    std::unordered_set<uint32_t> known;
    for (uint32_t id : ids)
        if (id == 0 || !known.insert(id).second) return false;
    auto refOk = [&](uint32_t id) { return id == 0 || known.count(id) != 0; };
    for (const UnitRecord& u : units) {
        if (!refOk(u.parent)) return false;
        if (!std::all_of(u.children.begin(), u.children.end(), refOk)) return false;
    }
    return true;
}

bool ReadWindow(Cursor& c, WindowDescription& w) {
    Cursor text, block;
    uint32_t count;
    if (!c.U32(w.word0) || !c.U32(w.word1)) return false;
    if (!c.Counted(text)) return false;
    w.text0 = text.RestText();
    if (!c.Counted(text)) return false;
    w.text1 = text.RestText();
    return c.U32(count) && c.Counted(block) && ReadUnitBlock(block, count, w.units);
}

}  // namespace

std::vector<uint32_t> UnitRecordOffsets(const std::vector<UnitRecord>& units) {
    std::vector<uint32_t> offsets;
    uint32_t at = 0;
    for (const UnitRecord& u : units) {
        offsets.push_back(at);
        at += static_cast<uint32_t>(PackRecord(u).size());
    }
    return offsets;
}

std::vector<uint8_t> WriteWindowData(const std::vector<WindowDescription>& windows) {
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(8 * windows.size()));
    for (const WindowDescription& w : windows) Put32(out, w.id);
    for (size_t i = 0; i < windows.size(); ++i) Put32(out, 0);  // the run time's slot

    for (const WindowDescription& w : windows) {
        Put32(out, w.word0);
        Put32(out, w.word1);
        PutCounted(out, reinterpret_cast<const uint8_t*>(w.text0.data()), w.text0.size());
        PutCounted(out, reinterpret_cast<const uint8_t*>(w.text1.data()), w.text1.size());
        Put32(out, static_cast<uint32_t>(w.units.size()));

        std::vector<uint8_t> records;
        std::vector<uint32_t> offsets;
        for (const UnitRecord& u : w.units) {
            offsets.push_back(static_cast<uint32_t>(records.size()));
            const std::vector<uint8_t> r = PackRecord(u);
            records.insert(records.end(), r.begin(), r.end());
        }
        Put32(out, static_cast<uint32_t>(8 * w.units.size() + records.size()));
        for (const UnitRecord& u : w.units) Put32(out, u.id);
        for (uint32_t o : offsets) Put32(out, o);
        out.insert(out.end(), records.begin(), records.end());
    }
    return out;
}

bool ReadWindowData(const uint8_t* data, size_t size, std::vector<WindowDescription>& out) {
    Cursor c(data, size);
    uint32_t tableSize;
    if (!c.U32(tableSize) || tableSize % 8 != 0) return false;
    const uint32_t count = tableSize / 8;
    std::vector<uint32_t> ids, slots;
    if (!c.Words(count, ids) || !c.Words(count, slots)) return false;

    std::unordered_set<uint32_t> seen;
    out.clear();
    for (uint32_t i = 0; i < count; ++i) {
        // The run time finds a window by its id, so each id may stand only once; the slot is
        // the run time's to fill and holds zero while stored.
        if (slots[i] != 0 || !seen.insert(ids[i]).second) return false;
        WindowDescription& w = out.emplace_back();
        w.id = ids[i];
        if (!ReadWindow(c, w)) return false;
    }
    return c.left() == 0;
}

}  // namespace core
