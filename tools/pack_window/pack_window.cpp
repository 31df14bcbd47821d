// Packs a window description source into the stored form and writes it as a C++ array.
//
//   pack_window [--data-dir DIR] [--huge-picture png|jpeg] [--bound-button-pictures]
//               SOURCE.desc OUT.cpp SYMBOL [--damage]
//                                        C++ file defining SYMBOL, SYMBOL+"Size"
//   pack_window --raw [--data-dir DIR] [--huge-picture png|jpeg] [--bound-button-pictures]
//               SOURCE.desc OUT.bin [SYMBOL] [--damage]
//                                        the bytes themselves (SYMBOL is accepted and unused)
//   pack_window --summary [--data-dir DIR] SOURCE.desc
//                                        record offsets and sizes
//
// DIR is the folder that "block file" properties of the source are read from; a source
// that names a file cannot be packed without it.
// --damage makes the first unit record's size point past the end of the data, for the
// tests of a program whose window data cannot be read.
// --huge-picture puts in place of every frame unit's background picture a small file of
// that kind whose header states 16000 x 16000 pixels, for the tests of a picture too large
// to decode. The property data stays whole: the block keeps its byte count, and what
// follows it moves along.
// --bound-button-pictures does the same to every frame unit's caption buttons: each state
// picture but the normal one becomes a small file of 4096 x 4096 pixels, the largest the
// program decodes, for the tests of the memory the frame keeps for them.
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/desc_source.h"
#include "core/frame_data.h"
#include "core/prop_data.h"
#include "core/window_desc.h"

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    bool Convert(std::string_view in, std::string& out) {
        out.clear();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[256];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

bool ReadFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const char* path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

// Where the first unit record of the first window starts, walking the table and header.
size_t FirstRecordAt(const std::vector<uint8_t>& d) {
    size_t at = 4 + Get32(d, 0);       // window table
    at += 8;                           // the two header words
    at += 4 + Get32(d, at);            // text 0
    at += 4 + Get32(d, at);            // text 1
    const uint32_t count = Get32(d, at);
    return at + 8 + 8 * size_t(count);  // count, block length, ids, offsets
}

// ---- Pictures that state a huge size -------------------------------------------------

constexpr uint32_t kFrameKind = 0x00020001;  // WindowEx
constexpr uint32_t kHugeSide = 16000;

void PutBe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    PutBe16(out, v >> 16);
    PutBe16(out, v & 0xFFFF);
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// A one-bit grey PNG of side x side, all black: whole, so that a decoder that reads every
// row before it tells the size reads it, yet a few kilobytes.
std::vector<uint8_t> BlackPng(uint32_t side) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBe32(header, side);
    PutBe32(header, side);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // depth 1, grey, deflate, filter 0, no interlace
    PutPngChunk(png, "IHDR", header);
    // Each row: filter byte 0, then the row's bits, all 0.
    const std::vector<uint8_t> rows(size_t{side} * (1 + (side + 7) / 8), 0);
    uLongf packed = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> z(packed);
    if (compress2(z.data(), &packed, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
        return {};
    z.resize(packed);
    PutPngChunk(png, "IDAT", z);
    PutPngChunk(png, "IEND", {});
    return png;
}

void PutJpegSegment(std::vector<uint8_t>& out, uint8_t marker, const std::vector<uint8_t>& data) {
    out.insert(out.end(), {0xFF, marker});
    PutBe16(out, static_cast<uint32_t>(data.size() + 2));
    out.insert(out.end(), data.begin(), data.end());
}

// A baseline grey JPEG whose frame header states kHugeSide x kHugeSide, with one-code
// Huffman tables and the scan cut short after a few blocks.
std::vector<uint8_t> HugeJpeg() {
    std::vector<uint8_t> jpeg = {0xFF, 0xD8};
    std::vector<uint8_t> quant = {0x00};  // 8-bit table 0
    quant.insert(quant.end(), 64, 1);
    PutJpegSegment(jpeg, 0xDB, quant);
    std::vector<uint8_t> frame = {8};  // precision
    PutBe16(frame, kHugeSide);         // lines
    PutBe16(frame, kHugeSide);         // samples per line
    frame.insert(frame.end(), {1, 1, 0x11, 0});  // one component: id 1, 1 x 1, table 0
    PutJpegSegment(jpeg, 0xC0, frame);
    // DC table 0 and AC table 0, each with one one-bit code: "no difference", "end of block".
    std::vector<uint8_t> tables = {0x00, 1};
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0x00);
    tables.insert(tables.end(), {0x10, 1});
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0x00);
    PutJpegSegment(jpeg, 0xC4, tables);
    PutJpegSegment(jpeg, 0xDA, {1, 1, 0x00, 0, 63, 0});  // component 1, tables 0; Ss, Se, Ah/Al
    jpeg.insert(jpeg.end(), 8, 0x00);                    // 32 blank blocks
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// ---- Caption buttons whose state pictures are at the pixel bound ---------------------

constexpr uint32_t kBoundSide = 4096;  // core::kMaxBufferPixels, as a square

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A skin list: the byte count of what follows, then each entry as its byte count and bytes.
std::vector<uint8_t> SkinList(const std::vector<std::vector<uint8_t>>& entries) {
    size_t total = 0;
    for (const std::vector<uint8_t>& e : entries) total += 4 + e.size();
    std::vector<uint8_t> out;
    PutLe32(out, static_cast<uint32_t>(total));
    for (const std::vector<uint8_t>& e : entries) {
        PutLe32(out, static_cast<uint32_t>(e.size()));
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

// The caption-button block written anew with every state picture but the normal one (which
// sizes the strip, so the buttons stay on the window) a black PNG of kBoundSide square;
// missing pictures stay missing, the strip's offsets and the roles stay.
std::vector<uint8_t> BoundButtonPictures(const std::vector<uint8_t>& block) {
    const std::vector<uint8_t> bound = BlackPng(kBoundSide);
    std::vector<uint8_t> out;
    for (const core::CaptionButtonItem& item : core::ReadSkinItems(block.data(), block.size())) {
        std::vector<std::vector<uint8_t>> pictures;
        for (size_t n = 0; n < item.pictures.size(); ++n) {
            const core::PictureBytes& p = item.pictures[n];
            if (p.empty())
                pictures.emplace_back();
            else if (n == 0)
                pictures.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(p.offset),
                                      block.begin() + static_cast<std::ptrdiff_t>(p.offset + p.size));
            else
                pictures.push_back(bound);
        }
        std::vector<uint8_t> integers;
        PutLe32(integers, static_cast<uint32_t>(item.rightOffset));
        PutLe32(integers, static_cast<uint32_t>(item.topOffset));
        PutLe32(integers, static_cast<uint32_t>(item.role));
        const std::vector<uint8_t> payload = SkinList({SkinList(pictures), SkinList({}), integers});
        out.insert(out.end(), core::kSkinItemHeader.begin(), core::kSkinItemHeader.end());
        PutLe32(out, static_cast<uint32_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    }
    return out;
}

// Replaces a block value of every frame unit's property data: the one after `before`
// integers and blocks (in the order properties 8 to 14 come), by what `change` makes of it.
template <typename Change>
bool ReplaceFrameBlock(std::vector<core::WindowDescription>& windows, const char* before,
                       Change change) {
    int replaced = 0;
    for (core::WindowDescription& w : windows) {
        for (core::UnitRecord& u : w.units) {
            if (u.kind != kFrameKind) continue;
            core::PropReader reader(u.props.data(), u.props.size());
            int32_t number = 0;
            std::vector<uint8_t> block;
            for (const char* kind = before; *kind != '\0'; ++kind)
                if (!(*kind == 'i' ? reader.Int(number) : reader.Block(block))) return false;
            const size_t start = u.props.size() - reader.left();
            if (!reader.Block(block)) return false;
            const size_t end = u.props.size() - reader.left();
            const std::vector<uint8_t> put = core::PropWriter().Block(change(block)).bytes();
            u.props.erase(u.props.begin() + static_cast<std::ptrdiff_t>(start),
                          u.props.begin() + static_cast<std::ptrdiff_t>(end));
            u.props.insert(u.props.begin() + static_cast<std::ptrdiff_t>(start), put.begin(),
                           put.end());
            ++replaced;
        }
    }
    return replaced > 0;
}

// The background picture is property 12, after three integers and a block; the caption
// buttons are property 14, after the background and an integer.
bool ReplaceFrameBackgrounds(std::vector<core::WindowDescription>& windows,
                             const std::vector<uint8_t>& picture) {
    return ReplaceFrameBlock(windows, "iiib", [&](const std::vector<uint8_t>&) { return picture; });
}

bool BoundFrameButtons(std::vector<core::WindowDescription>& windows) {
    return ReplaceFrameBlock(windows, "iiibbi", BoundButtonPictures);
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string CppArray(const std::vector<uint8_t>& data, const std::string& symbol,
                     const std::string& source) {
    const std::string file = source.substr(source.find_last_of("/\\") + 1);
    std::ostringstream s;
    s << "// Generated by pack_window from " << file << "; do not edit.\n"
      << "extern const unsigned char " << symbol << "[];\n"
      << "extern const unsigned int " << symbol << "Size;\n"
      << "const unsigned char " << symbol << "[] = {";
    char hex[8];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", data[i]);
        s << (i % 16 == 0 ? "\n    " : " ") << hex;
    }
    s << "\n};\nconst unsigned int " << symbol << "Size = " << data.size() << ";\n";
    return s.str();
}

void PrintSummary(const std::vector<core::WindowDescription>& windows, size_t total) {
    Iconv toUtf8("UTF-8", "GBK");
    std::printf("window data: %zu bytes\n", total);
    for (const core::WindowDescription& w : windows) {
        std::printf("window 0x%08X: %zu units\n", w.id, w.units.size());
        const std::vector<uint32_t> offsets = core::UnitRecordOffsets(w.units);
        for (size_t i = 0; i < w.units.size(); ++i) {
            const core::UnitRecord& u = w.units[i];
            std::string name;
            if (!toUtf8.ok() || !toUtf8.Convert(u.name, name)) name.assign(1, '?');
            std::printf("  %zu 0x%08X kind 0x%08X offset %u props %zu events %zu  %s\n", i, u.id,
                        u.kind, offsets[i], u.props.size(), u.events.size(), name.c_str());
        }
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: pack_window [--data-dir DIR] [--huge-picture png|jpeg] [--bound-button-pictures]"
                 " SOURCE.desc OUT.cpp SYMBOL [--damage]\n"
                 "       pack_window --raw [--data-dir DIR] [--huge-picture png|jpeg]"
                 " [--bound-button-pictures] SOURCE.desc OUT.bin [SYMBOL] [--damage]\n"
                 "       pack_window --summary [--data-dir DIR] SOURCE.desc\n");
    return 2;
}

// Takes "OPTION VALUE" out of the arguments; false when it is given twice or without VALUE.
bool TakeOption(std::vector<std::string>& args, const char* option, std::string& value) {
    for (size_t i = 0; i < args.size();) {
        if (args[i] != option) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size() || !value.empty() || args[i + 1].empty()) return false;
        value = args[i + 1];
        args.erase(args.begin() + i, args.begin() + i + 2);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool damage = false;
    if (!args.empty() && args.back() == "--damage") {
        damage = true;
        args.pop_back();
    }
    enum { kCpp, kRaw, kSummary } mode = kCpp;
    if (!args.empty() && args[0] == "--raw") mode = kRaw;
    if (!args.empty() && args[0] == "--summary") mode = kSummary;
    if (mode != kCpp) args.erase(args.begin());
    const auto bound = std::find(args.begin(), args.end(), "--bound-button-pictures");
    const bool boundButtons = bound != args.end();
    if (boundButtons) args.erase(bound);
    std::string dataDir, hugePicture;
    if (!TakeOption(args, "--data-dir", dataDir) || !TakeOption(args, "--huge-picture", hugePicture) ||
        (!hugePicture.empty() && hugePicture != "png" && hugePicture != "jpeg"))
        return Usage();
    const bool sizeOk = mode == kCpp       ? args.size() == 3
                        : mode == kRaw     ? args.size() == 2 || args.size() == 3
                                           : args.size() == 1;
    if (!sizeOk || (mode == kSummary && (damage || boundButtons))) return Usage();
    if (args.size() == 3 && !IsIdentifier(args[2])) {
        std::fprintf(stderr, "pack_window: '%s' is not a C++ name\n", args[2].c_str());
        return 2;
    }

    std::string source;
    if (!ReadFile(args[0].c_str(), source)) {
        std::fprintf(stderr, "pack_window: cannot read %s\n", args[0].c_str());
        return 1;
    }
    Iconv toGbk("GBK", "UTF-8");
    if (!toGbk.ok()) {
        std::fprintf(stderr, "pack_window: no UTF-8 to GBK conversion\n");
        return 1;
    }
    std::vector<core::WindowDescription> windows;
    std::string error;
    const core::TextConverter convert = [&](std::string_view in, std::string& out) {
        return toGbk.Convert(in, out);
    };
    core::FileReader readFile;
    if (!dataDir.empty()) {
        readFile = [&](const std::string& name, std::vector<uint8_t>& out) {
            const std::filesystem::path file = std::filesystem::path(dataDir) / name;
            std::error_code ec;
            std::string bytes;
            if (!std::filesystem::is_regular_file(file, ec) || !ReadFile(file.c_str(), bytes))
                return false;
            out.assign(bytes.begin(), bytes.end());
            return true;
        };
    }
    if (!core::ParseWindowSource(source, convert, windows, error, readFile)) {
        std::fprintf(stderr, "%s:%s\n", args[0].c_str(), error.c_str());
        return 1;
    }

    const std::vector<uint8_t> huge =
        hugePicture.empty() ? std::vector<uint8_t>() : hugePicture == "png" ? BlackPng(kHugeSide) : HugeJpeg();
    if (!hugePicture.empty() && (huge.empty() || !ReplaceFrameBackgrounds(windows, huge))) {
        std::fprintf(stderr, "pack_window: --huge-picture needs a frame unit with its background\n");
        return 1;
    }

    if (boundButtons && !BoundFrameButtons(windows)) {
        std::fprintf(stderr, "pack_window: --bound-button-pictures needs a frame unit with its buttons\n");
        return 1;
    }

    std::vector<uint8_t> data = core::WriteWindowData(windows);
    // The run time will read this with the same reader: refuse to emit what it would refuse
    // (duplicate ids, a parent that is no unit, ...), and make sure the bytes read back whole.
    std::vector<core::WindowDescription> back;
    if (!core::ReadWindowData(data.data(), data.size(), back) || core::WriteWindowData(back) != data) {
        std::fprintf(stderr, "%s: the description does not read back (duplicate or unknown ids?)\n",
                     args[0].c_str());
        return 1;
    }
    if (mode == kSummary) {
        PrintSummary(windows, data.size());
        return 0;
    }
    if (damage) {
        if (windows.empty() || windows[0].units.empty()) {
            std::fprintf(stderr, "pack_window: --damage needs a window with units\n");
            return 1;
        }
        const size_t at = FirstRecordAt(data);
        const uint32_t tooBig = static_cast<uint32_t>(data.size() - at);  // past the end
        data[at] = uint8_t(tooBig);
        data[at + 1] = uint8_t(tooBig >> 8);
        data[at + 2] = uint8_t(tooBig >> 16);
        data[at + 3] = uint8_t(tooBig >> 24);
        if (core::ReadWindowData(data.data(), data.size(), back)) {
            std::fprintf(stderr, "pack_window: the damaged data still reads\n");
            return 1;
        }
    }

    const std::string out = mode == kRaw ? std::string(data.begin(), data.end())
                                         : CppArray(data, args[2], args[0]);
    if (!WriteFile(args[1].c_str(), out)) {
        std::fprintf(stderr, "pack_window: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}
