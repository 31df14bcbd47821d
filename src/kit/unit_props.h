// The own properties of a kit unit (index 0 = the run time's index 8), kept as read from
// the window description and changed by property writes.
#pragma once

#include "runtime/library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

enum class PropType { Text, Bool, Int, Block };

struct PropValue {
    PropType type = PropType::Int;
    int32_t integer = 0;  // Int and Bool
    std::string text;
    std::vector<uint8_t> block;
};

PropValue TextProp(const char* text);
PropValue BoolProp(bool value);
PropValue IntProp(int32_t value);
PropValue BlockProp();  // empty
PropValue BlockIntProp(int32_t number);  // a block holding one integer: a built-in look

class PropertyList {
public:
    explicit PropertyList(std::vector<PropValue> defaults) : values_(std::move(defaults)) {}

    // Empty data keeps the defaults. Otherwise every property must be there, each value
    // fitting, with nothing left over; false leaves the list unusable for the unit.
    bool Load(const uint8_t* data, size_t size);

    // Texts and integers (truth values as 0 / 1); false for blocks and unknown indexes.
    bool Get(int32_t index, rt::PropertyAnswer& out) const;
    bool Set(int32_t index, rt::PropertyValue value);

    const std::string& Text(int32_t index) const { return values_[index].text; }
    int32_t Int(int32_t index) const { return values_[index].integer; }
    bool Bool(int32_t index) const { return values_[index].integer != 0; }
    // The number of a one-integer block; 0 for an empty or any other block.
    int32_t BlockNumber(int32_t index) const;
    const std::vector<uint8_t>& Block(int32_t index) const { return values_[index].block; }

private:
    std::vector<PropValue> values_;
};

}  // namespace kit
