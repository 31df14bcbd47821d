#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_data.h"
#include "core/prop_data.h"

namespace {

using Bytes = std::vector<uint8_t>;
using core::CaptionAction;
using core::FrameSettings;

// ---- Frame settings ----

const Bytes kDefaultButtons = {1, 2, 3};

// One property: how to write it and how to copy it from the full settings.
struct Prop {
    int index;
    std::function<void(core::PropWriter&, const FrameSettings&)> write;
    std::function<void(FrameSettings&, const FrameSettings&)> take;
};

template <auto Field>
Prop IntProp(int index) {
    return {index,
            [](core::PropWriter& w, const FrameSettings& s) { w.Int(int32_t(s.*Field)); },
            [](FrameSettings& d, const FrameSettings& s) { d.*Field = s.*Field; }};
}
template <auto Field>
Prop BoolProp(int index) {
    return {index, [](core::PropWriter& w, const FrameSettings& s) { w.Bool(s.*Field); },
            [](FrameSettings& d, const FrameSettings& s) { d.*Field = s.*Field; }};
}
template <auto Field>
Prop BlockProp(int index) {
    return {index, [](core::PropWriter& w, const FrameSettings& s) { w.Block(s.*Field); },
            [](FrameSettings& d, const FrameSettings& s) { d.*Field = s.*Field; }};
}

const std::vector<Prop>& Props() {
    static const std::vector<Prop> props = {
        IntProp<&FrameSettings::borderType>(8),
        IntProp<&FrameSettings::outerOutline>(9),
        IntProp<&FrameSettings::innerOutline>(10),
        BlockProp<&FrameSettings::borderPicture>(11),
        BlockProp<&FrameSettings::background>(12),
        IntProp<&FrameSettings::backgroundMode>(13),
        BlockProp<&FrameSettings::captionButtons>(14),
        BoolProp<&FrameSettings::showIcon>(15),
        BoolProp<&FrameSettings::showTitle>(16),
        BoolProp<&FrameSettings::showCaptionButtons>(17),
        BoolProp<&FrameSettings::edgeSizing>(18),
        IntProp<&FrameSettings::dragMode>(19),
        BoolProp<&FrameSettings::unitsInCaption>(20),
        IntProp<&FrameSettings::maximisedSize>(21),
        BoolProp<&FrameSettings::transparency>(22),
        IntProp<&FrameSettings::opacity>(23),
        BlockProp<&FrameSettings::titleStyle>(24),
        IntProp<&FrameSettings::titleColour>(25),
        BoolProp<&FrameSettings::shown>(26),
        IntProp<&FrameSettings::transparencyPercent>(27),
    };
    return props;
}

// Every value differs from a fresh frame's and from the defaults, so a value read from
// the wrong place or not read at all shows.
FrameSettings FullSettings() {
    FrameSettings s;
    s.borderType = 3;
    s.outerOutline = 0x80112233u;
    s.innerOutline = 0xFF445566u;
    s.borderPicture = {9, 8};
    s.background = {0xFF, 0xD8, 0xFF, 0xE0, 7};
    s.backgroundMode = 2;
    s.captionButtons = {4, 5, 6, 7};
    s.showIcon = true;
    s.showTitle = true;
    s.showCaptionButtons = true;
    s.edgeSizing = true;
    s.dragMode = 4;
    s.unitsInCaption = true;
    s.maximisedSize = 2;
    s.transparency = true;
    s.opacity = 200;
    s.titleStyle = {1};
    s.titleColour = 0x00FF00u;
    s.shown = true;
    s.transparencyPercent = 40;
    return s;
}

// The encoded full settings and where each property ends in them.
Bytes Encode(const FrameSettings& s, std::vector<size_t>& ends) {
    core::PropWriter w;
    for (const Prop& p : Props()) {
        p.write(w, s);
        ends.push_back(w.bytes().size());
    }
    return w.bytes();
}

// The first `taken` properties from the full settings, the rest as a fresh frame.
FrameSettings Prefix(size_t taken) {
    FrameSettings out;
    for (size_t i = 0; i < taken; ++i) Props()[i].take(out, FullSettings());
    return out;
}

FrameSettings Read(const Bytes& d) {
    return core::ReadFrameSettings(d.data(), d.size(), kDefaultButtons);
}

TEST(FrameSettings, ReadsTable) {
    std::vector<size_t> ends;
    const Bytes full = Encode(FullSettings(), ends);
    ASSERT_EQ(ends.size(), 20u);

    struct Case {
        std::string name;
        Bytes data;
        FrameSettings expected;
    };
    std::vector<Case> cases = {
        {"full data", full, FullSettings()},
        {"empty data gives the defaults", {}, core::DefaultFrameSettings(kDefaultButtons)},
    };
    {
        Bytes trailing = full;
        trailing.insert(trailing.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
        cases.push_back({"trailing bytes ignored", trailing, FullSettings()});
    }
    // Cut one byte into each property, one byte before its end (for a block: inside its
    // bytes), and right at its end.
    for (size_t i = 0; i < ends.size(); ++i) {
        const size_t start = i ? ends[i - 1] : 0;
        const std::string prop = "property " + std::to_string(Props()[i].index);
        cases.push_back({"cut inside " + prop, Bytes(full.begin(), full.begin() + start + 1),
                         Prefix(i)});
        if (ends[i] - 1 != start + 1)
            cases.push_back({"cut at the last byte of " + prop,
                             Bytes(full.begin(), full.begin() + ends[i] - 1), Prefix(i)});
        cases.push_back({"cut after " + prop, Bytes(full.begin(), full.begin() + ends[i]),
                         Prefix(i + 1)});
    }
    // A block count larger than what is left skips the block and everything after it,
    // even though the later bytes would read as values.
    {
        core::PropWriter w;
        w.Int(1).Int(2).Int(3);
        const size_t countAt = w.bytes().size();
        w.Block({}).Block({}).Int(0).Block({}).Bool(true).Bool(true).Bool(true).Bool(true);
        Bytes d = w.bytes();
        d[countAt] = 40;  // property 11 claims 40 bytes; fewer are left
        FrameSettings expected;
        expected.borderType = 1;
        expected.outerOutline = 2;
        expected.innerOutline = 3;
        cases.push_back({"block count beyond the data", d, expected});

        d[countAt] = 0xFF, d[countAt + 1] = 0xFF, d[countAt + 2] = 0xFF, d[countAt + 3] = 0xFF;
        cases.push_back({"block count near 2^32", d, expected});
    }
    // Truth values: any non-zero 16-bit value is true.
    {
        Bytes d(full.begin(), full.begin() + ends[6]);
        d.insert(d.end(), {0x00, 0x01});
        FrameSettings expected = Prefix(7);
        expected.showIcon = true;
        cases.push_back({"truth value in its high byte", d, expected});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Read(c.data) == c.expected);
    }
}

// ---- Skin items ----

void Put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A list: its byte count, then each entry with its own count.
Bytes List(const std::vector<Bytes>& entries) {
    Bytes body;
    for (const Bytes& e : entries) {
        Put32(body, uint32_t(e.size()));
        body.insert(body.end(), e.begin(), e.end());
    }
    Bytes out;
    Put32(out, uint32_t(body.size()));
    return Cat({out, body});
}

Bytes Header() { return Bytes(core::kSkinItemHeader.begin(), core::kSkinItemHeader.end()); }

// A skin item around a payload.
Bytes Item(const Bytes& payload) {
    Bytes out = Header();
    Put32(out, uint32_t(payload.size()));
    return Cat({out, payload});
}

Bytes Ints(std::initializer_list<int32_t> values) {
    Bytes out;
    for (int32_t v : values) Put32(out, uint32_t(v));
    return out;
}

Bytes Trailer(uint8_t fill = 0) {
    Bytes out(core::kMaterialTrailerSize, fill);
    std::copy(core::kMaterialTrailerTag.begin(), core::kMaterialTrailerTag.end(), out.begin());
    return out;
}

// Stand-in picture bytes, told apart by their content.
Bytes Pic(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An item whose payload is the usual three entries.
Bytes Button(const std::vector<Bytes>& pictures, std::initializer_list<int32_t> ints) {
    return Item(List({List(pictures), List({Pic("text"), Pic("list")}), Ints(ints)}));
}

// What the reader made of an item, with the pictures as their bytes (empty when missing).
struct Seen {
    std::vector<Bytes> pictures;
    bool hasIntegers = false;
    int32_t right = 0, top = 0, role = 0;
    CaptionAction action = CaptionAction::None;
    int32_t reference = 0;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.pictures.size() << " pictures:";
    for (const Bytes& p : s.pictures) *os << " " << std::string(p.begin(), p.end());
    *os << "; ints " << s.hasIntegers << " " << s.right << " " << s.top << " " << s.role
        << "; action " << int(s.action) << " ref " << s.reference << "}";
}

std::vector<Seen> ReadItems(const Bytes& block) {
    std::vector<Seen> out;
    for (const core::CaptionButtonItem& item : core::ReadSkinItems(block.data(), block.size())) {
        Seen s;
        for (const core::PictureBytes& p : item.pictures) {
            EXPECT_LE(p.offset + p.size, block.size());
            const auto first = block.begin() + std::ptrdiff_t(p.offset);
            s.pictures.push_back(Bytes(first, first + std::ptrdiff_t(p.size)));
        }
        s.hasIntegers = item.hasIntegers;
        s.right = item.rightOffset;
        s.top = item.topOffset;
        s.role = item.role;
        s.action = item.action;
        s.reference = item.reference;
        out.push_back(s);
    }
    return out;
}

Seen NoPictures() { return Seen{}; }

Seen WithRole(std::vector<Bytes> pictures, int32_t right, int32_t top, int32_t role,
              CaptionAction action, int32_t reference = 0) {
    return Seen{std::move(pictures), true, right, top, role, action, reference};
}

TEST(SkinItems, ReadsTable) {
    const Bytes a = Cat({Pic("min-normal"), Trailer()});
    const Bytes b = Cat({Pic("max-hover"), Trailer(7)});
    const Bytes three = Cat({
        Button({a, Cat({Pic("min-hover"), Trailer()}), Bytes{}}, {0, 0, -3}),
        Button({Pic("max-normal"), b, Pic("max-pressed"), Trailer(), Pic("restore")}, {1, 2, -2}),
        Button({Pic("close")}, {4, 9, -1}),
    });

    // A 94-byte tail whose first byte differs from the tag is picture data.
    Bytes almostTrailer = Trailer();
    almostTrailer[0] ^= 1;
    // The tag further inside the last 94 bytes does not make a trailer either.
    const Bytes lateTag = Cat({Pic("x"), Trailer()});
    const Bytes lateTagEntry = Cat({lateTag, Pic("tail")});
    // A trailer that takes up the entry's last 94 bytes exactly, with the tag and nothing else.
    const Bytes shortTagged = Cat({Pic("p"), Bytes(core::kMaterialTrailerTag.begin(),
                                                   core::kMaterialTrailerTag.end())});

    Bytes tBeyond = List({List({Pic("p")}), Bytes{}, Ints({0, 0, -1})});
    tBeyond[0] += 1;  // T one byte more than the payload holds
    Bytes nBeyond = List({List({Pic("p")}), Bytes{}, Ints({0, 0, -1})});
    nBeyond[4] = uint8_t(nBeyond[0]);  // entry 1 claims all of T, its count's bytes too
    Bytes picturesBeyond = List({List({Pic("p")}), Bytes{}, Ints({0, 0, -1})});
    picturesBeyond[4 + 4 + 4] += 1;  // the picture entry runs past its list

    Bytes lBeyond = Button({Pic("p")}, {0, 0, -1});
    lBeyond[16] += 1;  // L one byte more than the item holds

    // The cut does not look inside pictures: a header in picture data starts a new item,
    // and the first one's payload now runs past its piece.
    const Bytes headerInPicture =
        Cat({Button({Cat({Pic("ab"), Header(), Pic("cd")})}, {0, 0, -3}),
             Button({Pic("z")}, {0, 0, -1})});

    struct Case {
        std::string name;
        Bytes block;
        std::vector<Seen> expected;
    };
    const std::vector<Case> cases = {
        {"three items",
         three,
         {WithRole({Pic("min-normal"), Pic("min-hover"), Bytes{}}, 0, 0, -3,
                   CaptionAction::Minimise),
          WithRole({Pic("max-normal"), Pic("max-hover"), Pic("max-pressed"), Bytes{},
                    Pic("restore")},
                   1, 2, -2, CaptionAction::MaximiseRestore),
          WithRole({Pic("close")}, 4, 9, -1, CaptionAction::Close)}},
        {"empty block", {}, {}},
        {"no header at all", Pic("just some bytes, no items"), {}},
        {"bytes before the first header are dropped",
         Cat({Pic("junk"), Button({Pic("p")}, {0, 0, -1})}),
         {WithRole({Pic("p")}, 0, 0, -1, CaptionAction::Close)}},
        {"header alone", Header(), {NoPictures()}},
        {"header and a short length", Cat({Header(), Bytes{1, 0}}), {NoPictures()}},
        {"list of two entries", Item(List({List({Pic("p")}), Ints({0, 0, -1})})), {NoPictures()}},
        {"list of four entries",
         Item(List({List({Pic("p")}), Bytes{}, Ints({0, 0, -1}), Bytes{}})),
         {NoPictures()}},
        {"T larger than the payload", Item(tBeyond), {NoPictures()}},
        {"n larger than what T leaves", Item(nBeyond), {NoPictures()}},
        {"L larger than the item", lBeyond, {NoPictures()}},
        {"picture list malformed: no pictures, integers still read", Item(picturesBeyond),
         {WithRole({}, 0, 0, -1, CaptionAction::Close)}},
        {"picture list empty", Button({}, {0, 0, -2}),
         {WithRole({}, 0, 0, -2, CaptionAction::MaximiseRestore)}},
        {"integer block short: missing integers are 0",
         Item(List({List({Pic("p")}), Bytes{}, Ints({3, 4})})),
         {WithRole({Pic("p")}, 3, 4, 0, CaptionAction::None)}},
        {"trailer recognised only by its tag",
         Button({Cat({Pic("q"), almostTrailer}), lateTagEntry}, {0, 0, 0}),
         {WithRole({Cat({Pic("q"), almostTrailer}), lateTagEntry}, 0, 0, 0, CaptionAction::None)}},
        {"entry shorter than a trailer is kept whole", Button({shortTagged}, {0, 0, 0}),
         {WithRole({shortTagged}, 0, 0, 0, CaptionAction::None)}},
        {"trailer-only entry is an empty picture", Button({Trailer(), Pic("p")}, {0, 0, 0}),
         {WithRole({Bytes{}, Pic("p")}, 0, 0, 0, CaptionAction::None)}},
        {"role 5 is a reference", Button({Pic("p")}, {0, 0, 5}),
         {WithRole({Pic("p")}, 0, 0, 5, CaptionAction::Reference, 5)}},
        {"role 0 has no action", Button({Pic("p")}, {0, 0, 0}),
         {WithRole({Pic("p")}, 0, 0, 0, CaptionAction::None)}},
        {"role -4 has no action", Button({Pic("p")}, {0, 0, -4}),
         {WithRole({Pic("p")}, 0, 0, -4, CaptionAction::None)}},
        {"header inside a picture",
         headerInPicture,
         {NoPictures(), NoPictures(), WithRole({Pic("z")}, 0, 0, -1, CaptionAction::Close)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadItems(c.block), c.expected);
    }
}

// Pictures point into the block they came from, so the caller can decode them in place.
TEST(SkinItems, PicturesAreOffsetsIntoTheBlock) {
    const Bytes block = Cat({Pic("pre"), Button({Pic("abc"), Bytes{}, Pic("de")}, {0, 0, -1})});
    const auto items = core::ReadSkinItems(block.data(), block.size());
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].pictures.size(), 3u);
    // "pre", header, L, T of the payload, n and T of the picture list, n of entry 1.
    const size_t first = 3 + 16 + 4 + 4 + 4 + 4 + 4;
    EXPECT_EQ(items[0].pictures[0].offset, first);
    EXPECT_EQ(items[0].pictures[0].size, 3u);
    EXPECT_TRUE(items[0].pictures[1].empty());
    EXPECT_EQ(items[0].pictures[2].offset, first + 3 + 4 + 4);
    EXPECT_EQ(items[0].pictures[2].size, 2u);
}

}  // namespace
