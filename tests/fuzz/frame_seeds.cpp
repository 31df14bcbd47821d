// Writes seeds for the frame-data fuzzer into OUTDIR: small hand-made skin blocks and
// property data, and, given packed window descriptions, the property data of each of
// their units (the frame's among them).
//
//   frame_seeds OUTDIR [WINDOW.bin ...]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame_data.h"
#include "core/prop_data.h"
#include "core/window_desc.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v least significant byte first, so 0x0A0B0C0D becomes 0D 0C 0B 0A.
void Put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A list is its body's byte count, then each entry after its own count. For example,
// List({Bytes{'a'}, Bytes{}}) has a body of 4 + 1 + 4 + 0 = 9 bytes, so it comes out 13 bytes
// long.
Bytes List(const std::vector<Bytes>& entries) {
    Bytes body;
    for (const Bytes& e : entries) {
        Put32(body, uint32_t(e.size()));
        Append(body, e);
    }
    Bytes out;
    Put32(out, uint32_t(body.size()));
    Append(out, body);
    return out;
}

// An item is the skin item header, then the payload's byte count, then the payload.
Bytes Item(const Bytes& payload) {
    Bytes out(core::kSkinItemHeader.begin(), core::kSkinItemHeader.end());
    Put32(out, uint32_t(payload.size()));
    Append(out, payload);
    return out;
}

// Eight bytes of `fill`, which tells pictures apart. When `trailer` is set, a zeroed trailer of
// kMaterialTrailerSize bytes that begins with the tag follows them.
Bytes Picture(uint8_t fill, bool trailer) {
    Bytes out(8, fill);
    if (trailer) {
        Bytes t(core::kMaterialTrailerSize, 0);
        std::copy(core::kMaterialTrailerTag.begin(), core::kMaterialTrailerTag.end(), t.begin());
        Append(out, t);
    }
    return out;
}

// The payload holds three entries: a picture list whose third picture is empty, a two-entry list,
// and three integers with `role` last.
Bytes Button(int32_t role, bool trailers) {
    Bytes ints;
    for (int32_t v : {0, 0, role}) Put32(ints, uint32_t(v));
    return Item(List({List({Picture(1, trailers), Picture(2, trailers), Bytes{}}),
                      List({Bytes{'a'}, Bytes{}}), ints}));
}

// Returns false when the file cannot be opened or written, because both leave the stream failed.
bool Save(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_seeds OUTDIR [WINDOW.bin ...]\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    // Three items with roles -3, -2 and -1. Only the last one goes without trailers, so the seeds
    // have pictures of both kinds.
    Bytes three;
    Append(three, Button(-3, true));
    Append(three, Button(-2, true));
    Append(three, Button(-1, false));
    ok &= Save(dir + "/skin_three.bin", three);
    // A payload of only two entries.
    Bytes twoEntries = Item(List({List({Picture(3, true)}), Bytes{1, 0, 0, 0}}));
    ok &= Save(dir + "/skin_two_entries.bin", twoEntries);

    core::PropWriter w;
    // The casts keep the bit patterns 0xA0000000 and 0xA0FFFFFF, which are negative as int32_t.
    w.Int(0).Int(int32_t(0xA0000000u)).Int(int32_t(0xA0FFFFFFu)).Block({}).BlockInt(100);
    w.Int(0).Block(three).Bool(true).Bool(true).Bool(true).Bool(true).Int(1).Bool(false);
    w.Int(0).Bool(false).Int(255).Block({}).Int(0).Bool(true).Int(0);
    ok &= Save(dir + "/frame_props.bin", w.bytes());
    // The same data cut off after 30 bytes, which assumes the full data is at least that long.
    ok &= Save(dir + "/frame_props_short.bin", Bytes(w.bytes().begin(), w.bytes().begin() + 30));

    // An unreadable file reads as empty data. Any file that ReadWindowData rejects is skipped
    // without a message.
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const Bytes data{std::istreambuf_iterator<char>(in), {}};
        std::vector<core::WindowDescription> windows;
        if (!core::ReadWindowData(data.data(), data.size(), windows)) continue;
        // `n` counts only units that have property data. Together with the argument index `i`, it
        // keeps every file name distinct.
        int n = 0;
        for (const core::WindowDescription& win : windows)
            for (const core::UnitRecord& unit : win.units)
                if (!unit.props.empty())
                    ok &= Save(dir + "/unit_props_" + std::to_string(i) + "_" +
                                   std::to_string(n++) + ".bin",
                               unit.props);
    }
    // One message covers any failed save, and it also gives exit status 1.
    if (!ok) std::fprintf(stderr, "frame_seeds: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
