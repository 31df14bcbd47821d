// Unit property data: values back to back without padding, in property order. A text is
// NUL-terminated GBK, a truth value 16 bits, an integer or colour 32 bits, a block a
// 32-bit byte count followed by the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Reads values in order; each read checks what is left and fails (leaving the reader
// failed for good, and the output untouched) when the value does not fit.
class PropReader {
public:
    PropReader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
    bool Text(std::string& out);
    bool Bool(bool& out);
    bool Int(int32_t& out);
    bool Block(std::vector<uint8_t>& out);
    size_t left() const { return left_; }
    bool failed() const { return failed_; }

private:
    const uint8_t* p_;
    size_t left_;
    bool failed_ = false;
};

class PropWriter {
public:
    PropWriter& Text(const std::string& s);
    PropWriter& Bool(bool b);
    PropWriter& Int(int32_t v);
    PropWriter& Block(const std::vector<uint8_t>& bytes);
    PropWriter& BlockInt(int32_t v);  // a block holding one integer: a built-in look by number
    const std::vector<uint8_t>& bytes() const { return out_; }

private:
    std::vector<uint8_t> out_;
};

}  // namespace core
