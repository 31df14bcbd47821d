/*
 * Builds property values of four kinds and keeps a unit's list of them. The defaults fix each
 * entry's type, and that type decides how Load reads it, how Get answers it and how Set writes it.
 * Load fills the entries in order from the stored data, Get and Set serve the run time's reads and
 * writes by index, and BlockNumber reads the built-in look held in a four-byte block.
 */
#include "kit/unit_props.h"

#include "core/prop_data.h"

#include <cstring>

namespace kit {

PropValue TextProp(const char* text) {
    PropValue v;
    v.type = PropType::Text;
    v.text = text;
    return v;
}

PropValue BoolProp(bool value) {
    PropValue v;
    v.type = PropType::Bool;
    // A truth value lives in `integer` as 0 or 1, so Get can answer it as an integer and Bool()
    // only has to test for non-zero.
    v.integer = value ? 1 : 0;
    return v;
}

PropValue IntProp(int32_t value) {
    PropValue v;
    v.type = PropType::Int;
    v.integer = value;
    return v;
}

PropValue BlockProp() {
    PropValue v;
    v.type = PropType::Block;
    return v;
}

PropValue BlockIntProp(int32_t number) {
    PropValue v = BlockProp();
    v.block.resize(4);
    std::memcpy(v.block.data(), &number, 4);  // little-endian, as stored
    return v;
}

bool PropertyList::Load(const uint8_t* data, size_t size) {
    if (size == 0) return true;
    core::PropReader reader(data, size);
    // One reader walks the data in list order, and each entry is read by its default's type: a
    // Text, Int list reads a text and then an integer.
    for (PropValue& v : values_) {
        bool ok = false;
        switch (v.type) {
            case PropType::Text: ok = reader.Text(v.text); break;
            case PropType::Bool: {
                bool b = false;
                ok = reader.Bool(b);
                v.integer = b ? 1 : 0;
                break;
            }
            case PropType::Int: ok = reader.Int(v.integer); break;
            case PropType::Block: ok = reader.Block(v.block); break;
        }
        if (!ok) return false;
    }
    // Bytes left over fail the load even when every value was read.
    return reader.left() == 0;
}

bool PropertyList::Get(int32_t index, rt::PropertyAnswer& out) const {
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return false;
    const PropValue& v = values_[index];
    switch (v.type) {
        case PropType::Text:
            out.type = rt::PropertyType::Text;
            // The answer points into the list's own string, which stays valid until a Set on this
            // index replaces it.
            out.text = v.text.c_str();
            return true;
        case PropType::Bool:
        case PropType::Int:
            out.type = rt::PropertyType::Integer;
            out.integer = v.integer;
            return true;
        case PropType::Block: return false;
    }
    return false;
}

bool PropertyList::Set(int32_t index, rt::PropertyValue value) {
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return false;
    PropValue& v = values_[index];
    switch (v.type) {
        case PropType::Text: {
            // The low half holds the text's address; a null address stores the empty text.
            const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(value.low));
            v.text = text != nullptr ? text : "";
            return true;
        }
        // Any non-zero value is stored as 1, so a written 5 reads back as 1.
        case PropType::Bool: v.integer = value.low != 0 ? 1 : 0; return true;
        case PropType::Int: v.integer = static_cast<int32_t>(value.low); return true;
        case PropType::Block: return false;
    }
    return false;
}

int32_t PropertyList::BlockNumber(int32_t index) const {
    // Unlike Get and Set, the index is not checked, so it must be in range.
    const PropValue& v = values_[index];
    if (v.type != PropType::Block || v.block.size() != 4) return 0;
    int32_t number = 0;
    std::memcpy(&number, v.block.data(), 4);
    return number;
}

}  // namespace kit
