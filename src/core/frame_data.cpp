#include "core/frame_data.h"

#include <algorithm>
#include <cstring>

#include "core/prop_data.h"

namespace core {

namespace {

uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A stretch of the skin block, as offsets into it.
struct Span {
    size_t offset = 0;
    size_t size = 0;
};

// Reads a list held in `list`: a byte count T, then entries (a count n and n bytes) until
// exactly T bytes are used. False when any count runs past what is left.
bool ReadList(const uint8_t* block, Span list, std::vector<Span>& entries) {
    entries.clear();
    if (list.size < 4) return false;
    const size_t total = Load32(block + list.offset);
    if (total > list.size - 4) return false;
    size_t at = list.offset + 4;
    size_t left = total;
    while (left > 0) {
        if (left < 4) return false;
        const size_t n = Load32(block + at);
        left -= 4;
        at += 4;
        if (n > left) return false;
        entries.push_back({at, n});
        at += n;
        left -= n;
    }
    return true;
}

// A state picture without its material trailer, which is recognised by its tag alone.
PictureBytes StripTrailer(const uint8_t* block, Span entry) {
    if (entry.size >= kMaterialTrailerSize) {
        const uint8_t* trailer = block + entry.offset + entry.size - kMaterialTrailerSize;
        if (std::equal(kMaterialTrailerTag.begin(), kMaterialTrailerTag.end(), trailer))
            return {entry.offset, entry.size - kMaterialTrailerSize};
    }
    return {entry.offset, entry.size};
}

CaptionAction ActionFor(int32_t role) {
    switch (role) {
        case -1: return CaptionAction::Close;
        case -2: return CaptionAction::MaximiseRestore;
        case -3: return CaptionAction::Minimise;
        default: return role > 0 ? CaptionAction::Reference : CaptionAction::None;
    }
}

bool StartsWithHeader(const uint8_t* p, size_t size) {
    return size >= kSkinItemHeader.size() &&
           std::memcmp(p, kSkinItemHeader.data(), kSkinItemHeader.size()) == 0;
}

CaptionButtonItem ReadItem(const uint8_t* block, Span item) {
    CaptionButtonItem out;
    const uint8_t* p = block + item.offset;
    if (!StartsWithHeader(p, item.size)) {
        const PictureBytes picture = StripTrailer(block, item);
        if (!picture.empty()) out.pictures.push_back(picture);
        return out;
    }
    const size_t headerSize = kSkinItemHeader.size();
    if (item.size < headerSize + 4) return out;
    const size_t payloadSize = Load32(p + headerSize);
    // A payload that runs past the item is no list at all.
    if (payloadSize > item.size - headerSize - 4) return out;

    std::vector<Span> entries;
    if (!ReadList(block, {item.offset + headerSize + 4, payloadSize}, entries) ||
        entries.size() != 3)
        return out;

    std::vector<Span> pictures;
    if (ReadList(block, entries[0], pictures)) {
        for (const Span& entry : pictures) out.pictures.push_back(StripTrailer(block, entry));
    }

    out.hasIntegers = true;
    int32_t integers[3] = {0, 0, 0};
    const size_t count = std::min<size_t>(entries[2].size / 4, 3);
    for (size_t i = 0; i < count; ++i)
        integers[i] = static_cast<int32_t>(Load32(block + entries[2].offset + 4 * i));
    out.rightOffset = integers[0];
    out.topOffset = integers[1];
    out.role = integers[2];
    out.action = ActionFor(out.role);
    if (out.action == CaptionAction::Reference) out.reference = out.role;
    return out;
}

}  // namespace

FrameSettings DefaultFrameSettings(std::vector<uint8_t> defaultCaptionButtons) {
    FrameSettings s;
    s.outerOutline = 0xA0000000u;
    s.innerOutline = 0xA0FFFFFFu;
    s.background = {100, 0, 0, 0};  // the kit's built-in picture 100
    s.captionButtons = std::move(defaultCaptionButtons);
    s.showIcon = true;
    s.showTitle = true;
    s.showCaptionButtons = true;
    s.edgeSizing = true;
    s.dragMode = 1;
    s.opacity = 255;
    s.shown = true;
    return s;
}

FrameSettings ReadFrameSettings(const uint8_t* data, size_t size,
                                std::vector<uint8_t> defaultCaptionButtons) {
    if (size == 0) return DefaultFrameSettings(std::move(defaultCaptionButtons));
    FrameSettings s;
    // The reader stays failed after the first value that does not fit, so every later
    // value keeps what a fresh frame holds.
    PropReader r(data, size);
    int32_t colour = 0;
    r.Int(s.borderType);
    if (r.Int(colour)) s.outerOutline = static_cast<uint32_t>(colour);
    if (r.Int(colour)) s.innerOutline = static_cast<uint32_t>(colour);
    r.Block(s.borderPicture);
    r.Block(s.background);
    r.Int(s.backgroundMode);
    r.Block(s.captionButtons);
    r.Bool(s.showIcon);
    r.Bool(s.showTitle);
    r.Bool(s.showCaptionButtons);
    r.Bool(s.edgeSizing);
    r.Int(s.dragMode);
    r.Bool(s.unitsInCaption);
    r.Int(s.maximisedSize);
    r.Bool(s.transparency);
    r.Int(s.opacity);
    r.Block(s.titleStyle);
    if (r.Int(colour)) s.titleColour = static_cast<uint32_t>(colour);
    r.Bool(s.shown);
    r.Int(s.transparencyPercent);
    return s;
}

std::vector<CaptionButtonItem> ReadSkinItems(const uint8_t* data, size_t size) {
    std::vector<CaptionButtonItem> items;
    if (size == 0) return items;
    // Where each header starts. The header cannot overlap itself, so a plain scan finds
    // every occurrence.
    std::vector<size_t> starts;
    const size_t headerSize = kSkinItemHeader.size();
    for (size_t at = 0; at + headerSize <= size;) {
        if (StartsWithHeader(data + at, size - at)) {
            starts.push_back(at);
            at += headerSize;
        } else {
            ++at;
        }
    }
    // Whatever precedes the first header is dropped.
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : size;
        items.push_back(ReadItem(data, {starts[i], end - starts[i]}));
    }
    return items;
}

}  // namespace core
