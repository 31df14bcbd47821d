/*
 * Tests the window-description tooling end to end. A text source is parsed into WindowDescription
 * values, with texts converted from UTF-8 to GBK through iconv and named files served from the
 * frame pictures; the values are then written to a binary layout and read back, and each unit's
 * property bytes are walked with PropReader. The checked-in main window source is the real
 * fixture, pinning its ids, record offsets, property offsets and total size. Crafted sources and
 * byte-level damage to the written data check that malformed input is refused. The helpers load
 * the fixture and read or patch little-endian words at fixed offsets.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/desc_source.h"
#include "core/frame_data.h"
#include "core/handler_refs.h"
#include "core/prop_data.h"
#include "core/window_desc.h"
#include "frame_pictures.h"
#include "frame_pictures_decode.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Texts below are GBK literals (the sources are compiled with a GBK execution charset), so
// comparing them with the packer's iconv output also checks that both agree on GBK.
bool Utf8ToGbk(std::string_view in, std::string& out) {
    // A failed open returns false before out is touched, so the caller sees a conversion failure.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Every character's GBK encoding has at most as many bytes as its UTF-8 encoding, so twice the
    // input plus one always leaves room.
    out.assign(in.size() * 2 + 1, '\0');
    // The POSIX iconv signature takes a non-const char**, although it never writes through src.
    char* src = const_cast<char*>(in.data());
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    // iconv returns (size_t)-1 when a character has no GBK form or the input ends inside a
    // sequence.
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    // This trims the buffer to the bytes actually written. On failure out still holds the
    // converted prefix, and only the return value reports the error.
    out.resize(out.size() - dstLeft);
    return ok;
}

// The files make_pictures writes, served as the packer's data folder would.
const std::vector<frame_pictures::NamedFile>& FrameFiles() {
    // A function-local static loads the files once per test run. A load failure is recorded as a
    // non-fatal expectation, and whatever was read is still returned.
    static const std::vector<frame_pictures::NamedFile> files = [] {
        std::vector<frame_pictures::NamedFile> f;
        std::string error;
        EXPECT_TRUE(frame_pictures::frame_files(f, error)) << error;
        return f;
    }();
    return files;
}

// Looks a file up by exact name. A missing name fails the current test and returns an empty
// vector.
const Bytes& FrameFile(const std::string& name) {
    for (const frame_pictures::NamedFile& f : FrameFiles())
        if (f.name == name) return f.bytes;
    // This is static so the reference returned for a missing file stays valid after the call.
    static const Bytes none;
    ADD_FAILURE() << "no file " << name;
    return none;
}

// Matches the FileReader shape the parser takes. Unlike FrameFile, a missing name only returns
// false and leaves out unchanged, so the parser can report the error itself.
bool ReadFrameFile(const std::string& name, Bytes& out) {
    for (const frame_pictures::NamedFile& f : FrameFiles())
        if (f.name == name) {
            out = f.bytes;
            return true;
        }
    return false;
}

// Parses with the GBK converter and the frame files as the data folder. Parse errors fail the test
// but still return whatever windows were filled.
std::vector<core::WindowDescription> ParseSource(const std::string& text) {
    std::vector<core::WindowDescription> windows;
    std::string error;
    EXPECT_TRUE(core::ParseWindowSource(text, Utf8ToGbk, windows, error, ReadFrameFile)) << error;
    return windows;
}

std::vector<core::WindowDescription> MainWindow() {
    // The source path is taken relative to this file's directory in __FILE__, so it depends on the
    // build keeping the tests/unit layout.
    const std::string here = __FILE__;
    std::ifstream in(here.substr(0, here.rfind('/')) + "/../../src/app/main_window.desc",
                     std::ios::binary);
    EXPECT_TRUE(in.good());
    return ParseSource(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Reports only whether the data parses; the parsed windows are thrown away.
bool Reads(const Bytes& d) {
    std::vector<core::WindowDescription> out;
    return core::ReadWindowData(d.data(), d.size(), out);
}

// The top byte is widened to uint32_t before the shift, because an int shifted into bit 31 would
// overflow.
uint32_t Get32(const Bytes& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

void Set32(Bytes& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
}

// Pins the packed main window: its header words, each unit's position in the records area, and
// each unit's id, kind, name, property size and bound handler.
TEST(WindowDescSource, MainWindowPacksToTheKnownLayout) {
    const auto windows = MainWindow();
    ASSERT_EQ(windows.size(), 1u);
    const core::WindowDescription& w = windows[0];
    EXPECT_EQ(w.id, 0x52010001u);
    EXPECT_EQ(w.word0, 0u);
    EXPECT_EQ(w.word1, 0x1901000Au);
    // These are the byte offsets of the ten unit records within the records area. The window's own
    // record sits at 0, and the frame's record at 1327 is the last one, which the corruption test
    // relies on.
    EXPECT_EQ(core::UnitRecordOffsets(w.units),
              (std::vector<uint32_t>{0, 115, 235, 408, 574, 729, 877, 1027, 1177, 1327}));

    // One row per unit, in the order the packed records appear.
    struct Expected {
        uint32_t id, kind;
        const char* name;
        size_t props;
        int32_t handler;  // -1: no event bound
    };
    const Expected expected[] = {
        {0x06010000, 0x00010001, "", 0, core::HandlerRef("OnWindowCreated")},
        {0x16010013, 0x00010020, "时钟1", 0, core::HandlerRef("OnTimerTick")},
        {0x16010009, 0x0002000E, "编辑框EX1", 57, -1},
        {0x16010008, 0x00020003, "标签状态", 43, core::HandlerRef("OnStatusLabelFeedback")},
        {0x16010007, 0x00020003, "标签EX3", 41, -1},
        {0x16010006, 0x00020003, "标签毫秒", 33, -1},
        {0x16010005, 0x00020003, "标签延迟", 35, -1},
        {0x16010004, 0x00020002, "停止", 31, core::HandlerRef("OnStopClicked")},
        {0x16010003, 0x00020002, "开始", 31, core::HandlerRef("OnStartClicked")},
        {0x16010002, 0x00020001, "窗口EX1", 84767, -1},
    };
    ASSERT_EQ(w.units.size(), std::size(expected));
    for (size_t i = 0; i < w.units.size(); ++i) {
        const core::UnitRecord& u = w.units[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(u.id, expected[i].id);
        EXPECT_EQ(u.kind, expected[i].kind);
        EXPECT_EQ(u.name, expected[i].name);
        EXPECT_EQ(u.props.size(), expected[i].props);
        // Only the first record, the window's own, carries flag value 1.
        EXPECT_EQ(u.flags, i == 0 ? 1u : 0u);
        EXPECT_EQ(u.cursor, Bytes(4, 0));
        if (expected[i].handler < 0) {
            EXPECT_TRUE(u.events.empty());
        } else {
            // Each bound unit has exactly one binding, event 0 to the handler's number.
            EXPECT_EQ(u.events, (std::vector<core::EventBinding>{{0, expected[i].handler}}));
        }
    }
    // The packed data stores handlers as these numbers, so they must stay fixed.
    EXPECT_EQ(core::HandlerRef("OnStartClicked"), 2);  // the program binds by these numbers
    EXPECT_EQ(core::HandlerRef("OnStatusLabelFeedback"), 4);
}

TEST(WindowDescSource, EditBoxAndLabelPropertiesReadBack) {
    const auto units = MainWindow()[0].units;
    std::string text, password;
    bool breaks, wrap, shown;
    int32_t align, scroll, input, marginL, marginR, maxLen, colour, transparency;
    Bytes skin, style;
    // The reads follow the edit box's stored property order. The && chain stops at the first
    // failed read, so any mismatch in count or type fails the assertion.
    core::PropReader edit(units[2].props.data(), units[2].props.size());
    ASSERT_TRUE(edit.Text(text) && edit.Bool(breaks) && edit.Bool(wrap) && edit.Int(align) &&
                edit.Int(scroll) && edit.Int(input) && edit.Text(password) && edit.Block(skin) &&
                edit.Int(marginL) && edit.Int(marginR) && edit.Int(maxLen) && edit.Block(style) &&
                edit.Int(colour) && edit.Bool(shown) && edit.Int(transparency));
    // Nothing is left unread, so the list above covers every stored property.
    EXPECT_EQ(edit.left(), 0u);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(breaks && wrap && shown);
    EXPECT_EQ(password, "*");
    // Skin and style are four-byte blocks holding the little-endian integers 103 and 3.
    EXPECT_EQ(skin, (Bytes{103, 0, 0, 0}));
    EXPECT_EQ(style, (Bytes{3, 0, 0, 0}));
    // An OR of all the integers is 0 only when each one is 0.
    EXPECT_EQ(align | scroll | input | marginL | marginR | maxLen | colour | transparency, 0);

    core::PropReader label(units[3].props.data(), units[3].props.size());
    int32_t alignment, mode, background;
    // The label stores a different property order from the edit box. Its style block is empty
    // rather than holding an integer.
    ASSERT_TRUE(label.Text(text) && label.Int(alignment) && label.Bool(wrap) && label.Int(mode) &&
                label.Block(style) && label.Int(colour) && label.Int(background) &&
                label.Bool(shown) && label.Int(transparency));
    EXPECT_EQ(label.left(), 0u);
    EXPECT_EQ(text, "当前状态：关闭");
    EXPECT_EQ(alignment, 4);
    EXPECT_TRUE(wrap && shown && style.empty());
}

TEST(WindowDescSource, MalformedSourcesAreRefused) {
    // A minimal valid window with one placed unit. Each bad case adds one faulty line to it or
    // drops a required one.
    const std::string head = "window 1\nunit 5 LabelEx \"a\"\n place 0 0 1 1\n";
    const std::string bad[] = {
        "unit 5 LabelEx \"a\"\n place 0 0 1 1\n",           // no window yet
        "window 1\nunit 5 LabelEx \"a\"\n",                   // unit without a place
        head + " event 0 OnNothing\n",                        // handler the program lacks
        head + " prop 9 int 1\n",                             // property data must start at 8
        head + " prop 8 bool 2\n",                            // a truth value is 0 or 1
        head + " prop 8 int 0x100000000\n",                   // does not fit 32 bits
        head + " prop 8 text \"open\n",                       // unclosed text
        head + " flags visible hidden\n",                     // unknown flag
        "window 1\nunit 5 Gadget \"a\"\n place 0 0 1 1\n",  // unknown kind
    };
    for (const std::string& source : bad) {
        std::vector<core::WindowDescription> out;
        std::string error;
        EXPECT_FALSE(core::ParseWindowSource(source, Utf8ToGbk, out, error)) << source;
        // Every refusal must name the offending line, so each error starts with "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

TEST(WindowDescSource, BlockFileTakesThePlainNamedFileWhole) {
    const std::string head = "window 1\nunit 5 LabelEx \"a\"\n place 0 0 1 1\n";
    std::vector<std::string> asked;
    // The reader records each name it is asked for and answers only the three accepted names, so
    // the test can see whether a name reached it at all.
    const core::FileReader reader = [&](const std::string& name, Bytes& out) {
        asked.push_back(name);
        if (name != "data.bin" && name != "图.jpg" && name != ".hidden") return false;
        out = {1, 0, 2};  // a zero byte inside: a block is counted, not terminated
        return true;
    };
    for (const char* name : {"data.bin", "图.jpg", ".hidden"}) {
        SCOPED_TRACE(name);
        std::vector<core::WindowDescription> out;
        std::string error;
        asked.clear();
        // The block property is followed by an int, which shows that parsing goes on correctly
        // after a file block.
        ASSERT_TRUE(core::ParseWindowSource(head + " prop 8 block file \"" + name + "\"\n prop 9 int 7\n",
                                            Utf8ToGbk, out, error, reader))
            << error;
        EXPECT_EQ(asked, std::vector<std::string>{name});  // as written, not converted to GBK
        // The expected bytes are the block's little-endian count 3, then the file's three bytes,
        // then property 9 as the little-endian int 7.
        EXPECT_EQ(out[0].units[0].props, (Bytes{3, 0, 0, 0, 1, 0, 2, 7, 0, 0, 0}));
    }

    // Refused before the reader is asked: names that could leave the data folder.
    struct Case {
        const char* line;
        bool asks;  // the name is plain, so the reader is asked (and fails)
    };
    const Case cases[] = {
        {" prop 8 block file \"../secret\"", false},
        {" prop 8 block file \"..\"", false},
        {" prop 8 block file \"a..b\"", false},  // no ".." anywhere, to keep the rule simple
        {" prop 8 block file \".\"", false},
        {" prop 8 block file \"\"", false},
        {" prop 8 block file \"sub/data.bin\"", false},
        {" prop 8 block file \"/etc/passwd\"", false},
        {" prop 8 block file \"sub\\\\data.bin\"", false},  // a backslash
        {" prop 8 block file \"c:data.bin\"", false},
        {" prop 8 block file \"a\tb\"", false},
        {" prop 8 block file data.bin", false},  // unquoted
        {" prop 8 block file", false},
        {" prop 8 block file \"a\" \"b\"", false},
        {" prop 8 block \"file\" \"data.bin\"", false},
        {" prop 8 block file \"missing.bin\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<core::WindowDescription> out;
        std::string error;
        asked.clear();
        EXPECT_FALSE(core::ParseWindowSource(head + c.line + "\n", Utf8ToGbk, out, error, reader));
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
        EXPECT_EQ(asked.size(), c.asks ? 1u : 0u);
    }

    // Without a data folder a source that names a file cannot be packed.
    std::vector<core::WindowDescription> out;
    std::string error;
    // With no reader given, a file block fails on its own line rather than at packing time.
    EXPECT_FALSE(core::ParseWindowSource(head + " prop 8 block file \"data.bin\"\n", Utf8ToGbk, out, error));
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
}

TEST(WindowDescSource, FramePropertiesLieAtTheirOffsets) {
    const auto windows = MainWindow();
    const Bytes data = core::WriteWindowData(windows);
    // 86324 is the total size of the packed main window.
    EXPECT_EQ(data.size(), 86324u);
    std::vector<core::WindowDescription> back;
    ASSERT_TRUE(core::ReadWindowData(data.data(), data.size(), back));
    // 86324 - 36 = 86288, so the block length counts the bytes after its own field at offset 32.
    EXPECT_EQ(Get32(data, 32), 86288u);  // the unit block's length
    const core::UnitRecord& frame = back[0].units.back();
    ASSERT_EQ(frame.id, 0x16010002u);
    // The frame's record sits at 116 + 1327. Its size of 84877 is its 84767 property bytes plus
    // the 110 bytes of fixed fields and name checked in the corruption test.
    EXPECT_EQ(Get32(data, 116 + 1327), 84877u);  // the frame's record size
    const Bytes& p = frame.props;
    ASSERT_EQ(p.size(), 84767u);

    // Reads properties 8 to 27 in order, noting where each one starts.
    core::PropReader r(p.data(), p.size());
    std::vector<size_t> at;
    // Records the offset of the next property as the bytes consumed so far.
    auto mark = [&] { at.push_back(p.size() - r.left()); };
    int32_t border, outer, inner, mode, drag, maxSize, opacity, colour, percent;
    bool icon, title, buttons, sizing, unitsInBand, layered, shown;
    Bytes borderPicture, picture, captionButtons, titleStyle;
    // The comma operator marks the offset first and then yields the read's result, so the && chain
    // below still stops on a failed read.
    auto Int = [&](int32_t& v) { return mark(), r.Int(v); };
    auto Bool = [&](bool& v) { return mark(), r.Bool(v); };
    auto Block = [&](Bytes& v) { return mark(), r.Block(v); };
    ASSERT_TRUE(Int(border) && Int(outer) && Int(inner) && Block(borderPicture) && Block(picture) &&
                Int(mode) && Block(captionButtons) && Bool(icon) && Bool(title) && Bool(buttons) &&
                Bool(sizing) && Int(drag) && Bool(unitsInBand) && Int(maxSize) && Bool(layered) &&
                Int(opacity) && Block(titleStyle) && Int(colour) && Bool(shown) && Int(percent));
    mark();
    // The gaps show the encoding: ints take 4 bytes, truth values 2, and blocks 4 plus their
    // count. For example, the picture starts at 16 and the next property at 16 + 4 + 42033 =
    // 42053.
    EXPECT_EQ(at, (std::vector<size_t>{0, 4, 8, 12, 16, 42053, 42057, 84729, 84731, 84733, 84735, 84737,
                                       84741, 84743, 84747, 84749, 84753, 84757, 84761, 84763, 84767}));

    EXPECT_EQ(border, 0);
    EXPECT_EQ(static_cast<uint32_t>(outer), 0xA0000000u);
    EXPECT_EQ(static_cast<uint32_t>(inner), 0xA0FFFFFFu);
    EXPECT_TRUE(borderPicture.empty() && titleStyle.empty());
    // This is 0 only if each of these integers is 0 and drag is 1.
    EXPECT_EQ(mode | (drag - 1) | maxSize | colour | percent, 0);
    EXPECT_EQ(opacity, 255);
    EXPECT_TRUE(icon && title && buttons && sizing && shown);
    EXPECT_FALSE(unitsInBand || layered);
    // A frame unit without stored data gets these same values, all but the background,
    // where the integer 100 selects the kit's built-in picture.
    core::FrameSettings defaults = core::DefaultFrameSettings(captionButtons);
    EXPECT_EQ(defaults.background, (Bytes{100, 0, 0, 0}));
    defaults.background = picture;
    // Comparing the whole struct shows that reading the stored bytes gives exactly the defaults
    // apart from the background.
    EXPECT_TRUE(core::ReadFrameSettings(p.data(), p.size(), {}) == defaults);

    // The background: the JPEG file itself, 220 x 150 in three components.
    ASSERT_EQ(picture.size(), 42033u);
    // The stored picture is the file's bytes unchanged. The JPEG start and end markers and a
    // decode to 220 x 150 with three channels then confirm it is a complete image.
    EXPECT_EQ(picture, FrameFile("frame_background.jpg"));
    EXPECT_EQ(Bytes(picture.begin(), picture.begin() + 3), (Bytes{0xFF, 0xD8, 0xFF}));
    EXPECT_EQ(Bytes(picture.end() - 2, picture.end()), (Bytes{0xFF, 0xD9}));
    const test_pictures::Decoded jpeg = test_pictures::decode_jpeg(picture);
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, 220);
    EXPECT_EQ(jpeg.height, 150);
    EXPECT_EQ(jpeg.channels, 3);

    // The caption buttons: the tool's block as it is; its items are checked where the tool
    // makes it.
    EXPECT_EQ(captionButtons, FrameFile("caption_buttons.bin"));
}

// Gives one unit a value in every optional field and adds a second window with counted texts, then
// requires the read-back windows to compare equal to what was written.
TEST(WindowData, RoundTripKeepsEveryField) {
    auto windows = MainWindow();
    // The real window leaves most fields at their defaults; give one unit every field.
    core::UnitRecord& u = windows[0].units[4];
    u.comment = "注释";
    u.tag = "tag";
    u.left = -7;
    u.parent = 0x16010003;
    u.children = {0x16010005, 0, 0x16010006};
    u.cursor = {1, 2, 3};
    u.reservedWord = 0xDEADBEEF;
    u.flags = 7;
    u.tabOrder = 3;
    u.events = {{0, 4}, {5, -1}};
    core::WindowDescription second;
    second.id = 0x52010002;
    // The explicit length keeps the zero byte, which a plain literal would end the string at.
    second.text0 = std::string("a\0b", 3);  // counted texts may hold zero bytes
    second.text1 = "标题";
    windows.push_back(second);

    const Bytes data = core::WriteWindowData(windows);
    std::vector<core::WindowDescription> back;
    ASSERT_TRUE(core::ReadWindowData(data.data(), data.size(), back));
    EXPECT_EQ(back, windows);
}

// Every proper prefix of valid data, from empty to one byte short, must be refused.
TEST(WindowData, EveryTruncationIsRefused) {
    const Bytes data = core::WriteWindowData(MainWindow());
    ASSERT_TRUE(Reads(data));
    for (size_t n = 0; n < data.size(); ++n)
        EXPECT_FALSE(Reads(Bytes(data.begin(), data.begin() + n))) << n;
}

TEST(WindowData, CorruptedFieldsAreRefused) {
    // Without the frame's property data its record ends at its fields, which the last two
    // cases need.
    auto windows = MainWindow();
    // With the frame's property bytes gone, its record ends right after its fixed fields and name.
    windows[0].units.back().props.clear();
    const Bytes data = core::WriteWindowData(windows);
    // Where things are in the real data: table (4 + 8), header (8 + 4 + 4), unit count,
    // block length, 10 ids, 10 offsets, then the records; the window's own record first.
    const size_t count = 28, block = 32, ids = 36, offsets = 76, first = 116;
    const size_t last = first + 1327;  // the frame's record, the block's last bytes
    // These positions inside the window's own record are where the children, cursor and events
    // counts are stored.
    const size_t children = first + 58, cursor = first + 62, events = first + 83;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"table length not a whole window", [](Bytes& d) { Set32(d, 0, 12); }},
        {"table length huge", [](Bytes& d) { Set32(d, 0, 0xFFFFFFF8); }},
        {"window slot not zero", [](Bytes& d) { Set32(d, 8, 1); }},
        {"header text past the end", [](Bytes& d) { Set32(d, 20, 0xFFFFFFFF); }},
        {"unit count huge", [&](Bytes& d) { Set32(d, count, 0x20000000); }},  // 8 x count wraps
        {"unit count one more", [&](Bytes& d) { Set32(d, count, 11); }},
        {"block length past the end", [&](Bytes& d) { Set32(d, block, Get32(d, block) + 1); }},
        {"stray byte after the records",
         [&](Bytes& d) {
             // The block length grows with the extra byte, so only the byte itself is wrong.
             d.push_back(0);
             Set32(d, block, Get32(d, block) + 1);
         }},
        {"block length one less", [&](Bytes& d) { Set32(d, block, Get32(d, block) - 1); }},
        {"duplicate unit id", [&](Bytes& d) { Set32(d, ids + 4, Get32(d, ids)); }},
        // A parent or child reference of 0 means the window itself, so no unit may be 0.
        {"unit id 0", [&](Bytes& d) { Set32(d, ids + 4, 0); }},
        {"offset off by one", [&](Bytes& d) { Set32(d, offsets + 4, 116); }},
        {"record size one more", [&](Bytes& d) { Set32(d, first, 112); }},
        {"record size wraps", [&](Bytes& d) { Set32(d, first, 0xFFFFFFFC); }},
        {"parent is no unit", [&](Bytes& d) { Set32(d, first + 54, 0x12345678); }},
        {"object slot not zero", [&](Bytes& d) { Set32(d, first + 30, 1); }},
        {"reserved byte set", [&](Bytes& d) { d[first + 8] = 1; }},
        {"children count wraps", [&](Bytes& d) { Set32(d, children, 0x40000000); }},
        {"cursor count wraps", [&](Bytes& d) { Set32(d, cursor, 0xFFFFFFFC); }},
        {"events count wraps", [&](Bytes& d) { Set32(d, events, 0x20000000); }},
        {"trailing byte", [](Bytes& d) { d.push_back(0); }},
        // Every length agrees, but the frame's record is one byte too short for its fields.
        {"record shorter than its fields",
         [&](Bytes& d) {
             d.pop_back();
             // The record size and the block length both shrink by one, so every length still
             // agrees and only the record's content is short.
             Set32(d, last, Get32(d, last) - 1);
             Set32(d, block, Get32(d, block) - 1);
         }},
        // Same, with the last bytes left as the name: the name is no longer terminated.
        {"unterminated name",
         [&](Bytes& d) {
             // This keeps the size field, 4 + 20 fixed bytes and the first 3 name bytes, then
             // overwrites the last byte so no terminator falls inside the record.
             d.resize(last + 4 + 4 + 20 + 3);
             d.back() = 'x';
             Set32(d, last, 4 + 20 + 3);
             // The block length is recomputed from the new data size, so only the missing
             // terminator is wrong.
             Set32(d, block, static_cast<uint32_t>(d.size() - block - 4));
         }},
    };
    // These checks make sure the data still matches the offsets the cases assume.
    ASSERT_EQ(Get32(data, count), 10u);
    ASSERT_EQ(Get32(data, first), 111u);
    ASSERT_EQ(Get32(data, last), 102u + 8);  // fixed fields, name "窗口EX1"; no events or data
    for (const Case& c : cases) {
        Bytes d = data;
        c.damage(d);
        EXPECT_FALSE(Reads(d)) << c.what;
    }
}

TEST(PropData, ShortOrUnterminatedValuesFailForGood) {
    // BlockInt writes a four-byte block holding a little-endian integer, as the last check below
    // shows.
    const Bytes good = core::PropWriter().Text("ab").Bool(true).Int(-2).BlockInt(101).bytes();
    std::string s;
    bool b;
    int32_t i;
    Bytes block;
    core::PropReader r(good.data(), good.size());
    ASSERT_TRUE(r.Text(s) && r.Bool(b) && r.Int(i) && r.Block(block));
    EXPECT_EQ(s, "ab");
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(block, (Bytes{101, 0, 0, 0}));
    EXPECT_EQ(r.left(), 0u);

    struct Case {
        const char* what;
        Bytes data;
        std::function<bool(core::PropReader&)> read;
    };
    const Case cases[] = {
        {"unterminated text", {'a', 'b'}, [&](core::PropReader& p) { return p.Text(s); }},
        {"empty text data", {}, [&](core::PropReader& p) { return p.Text(s); }},
        {"short truth value", {1}, [&](core::PropReader& p) { return p.Bool(b); }},
        {"short integer", {1, 2, 3}, [&](core::PropReader& p) { return p.Int(i); }},
        {"block count past the end", {5, 0, 0, 0, 1, 2, 3, 4},
         [&](core::PropReader& p) { return p.Block(block); }},
        {"block count wraps", {0xFC, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4},  // 4 + count wraps to 0
         [&](core::PropReader& p) { return p.Block(block); }},
    };
    for (const Case& c : cases) {
        // The outputs are reset to marker values each time, so the final check can prove a failed
        // read leaves them untouched.
        s = "keep";
        b = false;
        i = 9;
        block = {9};
        core::PropReader p(c.data.data(), c.data.size());
        EXPECT_FALSE(c.read(p)) << c.what;
        EXPECT_TRUE(p.failed()) << c.what;
        // A failed read consumes nothing.
        EXPECT_EQ(p.left(), c.data.size()) << c.what;
        // Once a reader has failed, every later read fails too, even one the remaining bytes could
        // satisfy.
        EXPECT_FALSE(p.Text(s) || p.Bool(b) || p.Int(i) || p.Block(block)) << c.what;  // for good
        EXPECT_TRUE(s == "keep" && !b && i == 9 && block == Bytes{9}) << c.what;
    }
}

}  // namespace
