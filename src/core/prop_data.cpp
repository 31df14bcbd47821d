/*
 * Little-endian encoding of property values. PropWriter appends each value to its buffer, and
 * PropReader walks the same bytes in the same order with a cursor and a count of bytes left. A
 * read that runs short sets the sticky failed flag, after which every later read fails without
 * moving the cursor, so a caller can chain reads and check once.
 */
#include "core/prop_data.h"

#include <cstring>

namespace core {

namespace {

uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 24));
}

}  // namespace

bool PropReader::Text(std::string& out) {
    if (failed_) return false;
    // memchr is skipped when nothing is left, and a text with no terminating zero in the remaining
    // bytes fails.
    const void* end = left_ ? std::memchr(p_, 0, left_) : nullptr;
    if (!end) {
        failed_ = true;
        return false;
    }
    const size_t n = static_cast<const uint8_t*>(end) - p_;
    out.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n + 1;
    left_ -= n + 1;
    return true;
}

bool PropReader::Bool(bool& out) {
    if (failed_ || left_ < 2) {
        failed_ = true;
        return false;
    }
    // Either byte being non-zero reads as true, so a 16-bit value such as 0x0100 counts as true
    // too.
    out = (p_[0] | p_[1]) != 0;
    p_ += 2;
    left_ -= 2;
    return true;
}

bool PropReader::Int(int32_t& out) {
    if (failed_ || left_ < 4) {
        failed_ = true;
        return false;
    }
    out = static_cast<int32_t>(Load32(p_));
    p_ += 4;
    left_ -= 4;
    return true;
}

bool PropReader::Block(std::vector<uint8_t>& out) {
    if (failed_ || left_ < 4) {
        failed_ = true;
        return false;
    }
    const uint32_t n = Load32(p_);
    // Compared against what is left after the count, so a huge count cannot wrap.
    if (n > left_ - 4) {
        failed_ = true;
        return false;
    }
    out.assign(p_ + 4, p_ + 4 + n);
    p_ += 4 + size_t(n);
    left_ -= 4 + size_t(n);
    return true;
}

PropWriter& PropWriter::Text(const std::string& s) {
    // A text ends at its first zero byte, as a reader will see it.
    const size_t n = std::strlen(s.c_str());
    out_.insert(out_.end(), s.begin(), s.begin() + n);
    out_.push_back(0);
    return *this;
}

PropWriter& PropWriter::Bool(bool b) {
    // Written as 1 then 0, a 16-bit little-endian value.
    out_.push_back(b ? 1 : 0);
    out_.push_back(0);
    return *this;
}

PropWriter& PropWriter::Int(int32_t v) {
    Store32(out_, static_cast<uint32_t>(v));
    return *this;
}

PropWriter& PropWriter::Block(const std::vector<uint8_t>& bytes) {
    Store32(out_, static_cast<uint32_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
}

PropWriter& PropWriter::BlockInt(int32_t v) {
    // The byte count 4 goes first, then the integer, matching what Block reads back.
    Store32(out_, 4);
    return Int(v);
}

}  // namespace core
