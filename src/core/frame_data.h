// The frame unit's stored settings and its caption-button skin items. Both are untrusted
// bytes from the window description: every length is checked against what is left, and
// nothing here fails loudly; short or odd data gives the documented fallbacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace core {

// Properties 8 to 27 of the frame, in index order.
struct FrameSettings {
    int32_t borderType = 0;                 // 8
    uint32_t outerOutline = 0;              // 9, ARGB
    uint32_t innerOutline = 0;              // 10, ARGB
    std::vector<uint8_t> borderPicture;     // 11
    std::vector<uint8_t> background;        // 12: empty, the integer 100, or picture bytes
    int32_t backgroundMode = 0;             // 13
    std::vector<uint8_t> captionButtons;    // 14: skin items
    bool showIcon = false;                  // 15
    bool showTitle = false;                 // 16
    bool showCaptionButtons = false;        // 17
    bool edgeSizing = false;                // 18
    int32_t dragMode = 0;                   // 19
    bool unitsInCaption = false;            // 20
    int32_t maximisedSize = 0;              // 21
    bool transparency = false;              // 22
    int32_t opacity = 0;                    // 23
    std::vector<uint8_t> titleStyle;        // 24
    uint32_t titleColour = 0;               // 25, Windows colour value
    bool shown = false;                     // 26
    int32_t transparencyPercent = 0;        // 27

    bool operator==(const FrameSettings&) const = default;
};

// The settings a frame gets when its unit stores no property data. `captionButtons` is
// the kit's default block (the caller supplies it: the kit carries it as a resource).
FrameSettings DefaultFrameSettings(std::vector<uint8_t> defaultCaptionButtons);

// Reads properties 8 to 27 in order. Empty data gives DefaultFrameSettings. Otherwise a
// value is taken only when the bytes left cover it; the first value that does not fit is
// skipped together with every later one, which keep a fresh frame's 0 / false / empty.
FrameSettings ReadFrameSettings(const uint8_t* data, size_t size,
                                std::vector<uint8_t> defaultCaptionButtons);

// The 16 bytes that open every skin item: FF D8 FF E0 00 10, "SKINS-", the number 3.
inline constexpr std::array<uint8_t, 16> kSkinItemHeader = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'S', 'K', 'I', 'N', 'S', '-', 3, 0, 0, 0};

// A state picture entry ends in a 94-byte material trailer: this 14-byte GBK text
// ("素材信息文件头") and 20 signed 32-bit integers.
inline constexpr size_t kMaterialTrailerSize = 94;
inline constexpr std::array<uint8_t, 14> kMaterialTrailerTag = {
    0xCB, 0xD8, 0xB2, 0xC4, 0xD0, 0xC5, 0xCF, 0xA2, 0xCE, 0xC4, 0xBC, 0xFE, 0xCD, 0xB7};

enum class CaptionAction { None, Close, MaximiseRestore, Minimise, Reference };

// One state picture of a caption button: the encoded picture's place in the skin block
// (the block the items were read from), without its trailer. Empty when missing.
struct PictureBytes {
    size_t offset = 0;
    size_t size = 0;
    bool empty() const { return size == 0; }
};

// One caption button as read from its skin item. Widths and the strip height come from
// the decoded pictures, which the caller measures (see LayoutCaptionButtons).
struct CaptionButtonItem {
    // pictures[n - 1] is picture number n (1 normal, 2 hover, 3 pressed, 4 disabled, 5 to 8
    // the same for the maximised state); entries beyond the stored ones are absent.
    std::vector<PictureBytes> pictures;
    bool hasIntegers = false;   // the payload was a list of three entries
    int32_t rightOffset = 0;    // integer 1
    int32_t topOffset = 0;      // integer 2
    int32_t role = 0;           // integer 3
    CaptionAction action = CaptionAction::None;
    int32_t reference = 0;      // a positive role
};

// Cuts the block at every header, drops what precedes the first one and reads each piece
// (header included) as one item, in order; an item that does not start with the header
// (never, after the cut, but kept for the rule) is one picture entry. A payload that is not a list of exactly three
// entries (or runs past its item) gives an item without pictures and integers. Within a
// good payload, a picture list that is no valid list gives no pictures, and an integer
// block shorter than 12 bytes leaves the missing integers 0.
std::vector<CaptionButtonItem> ReadSkinItems(const uint8_t* data, size_t size);

}  // namespace core
