// Feeds arbitrary bytes to the frame's two readers: as the frame unit's property data, and
// as a caption-button block (both the input itself and the block property 14 yields).
// Besides not crashing, the readers must keep their word: settings read back the same
// after writing them out, and every picture lies inside its block and its item.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/frame_data.h"
#include "core/prop_data.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<uint8_t> Write(const core::FrameSettings& s) {
    core::PropWriter w;
    w.Int(s.borderType).Int(int32_t(s.outerOutline)).Int(int32_t(s.innerOutline));
    w.Block(s.borderPicture).Block(s.background).Int(s.backgroundMode).Block(s.captionButtons);
    w.Bool(s.showIcon).Bool(s.showTitle).Bool(s.showCaptionButtons).Bool(s.edgeSizing);
    w.Int(s.dragMode).Bool(s.unitsInCaption).Int(s.maximisedSize).Bool(s.transparency);
    w.Int(s.opacity).Block(s.titleStyle).Int(int32_t(s.titleColour)).Bool(s.shown);
    w.Int(s.transparencyPercent);
    return w.bytes();
}

size_t CountHeaders(const uint8_t* data, size_t size) {
    const size_t n = core::kSkinItemHeader.size();
    size_t count = 0;
    for (size_t at = 0; at + n <= size; ++at)
        if (std::memcmp(data + at, core::kSkinItemHeader.data(), n) == 0) ++count;
    return count;
}

void CheckItems(const uint8_t* data, size_t size) {
    const std::vector<core::CaptionButtonItem> items = core::ReadSkinItems(data, size);
    Check(items.size() == CountHeaders(data, size));
    for (const core::CaptionButtonItem& item : items) {
        for (const core::PictureBytes& p : item.pictures) {
            Check(p.offset <= size && p.size <= size - p.offset);
            // Touch the ends, so that a picture outside the block shows under ASan too.
            if (!p.empty()) {
                volatile uint8_t first = data[p.offset], last = data[p.offset + p.size - 1];
                (void)first;
                (void)last;
            }
        }
        // After the cut every item starts with the header, so an item without integers
        // is one whose payload was no list of three: no pictures either.
        if (!item.hasIntegers)
            Check(item.pictures.empty() && item.role == 0 && item.rightOffset == 0 &&
                  item.topOffset == 0);
        switch (item.action) {
            case core::CaptionAction::Close: Check(item.role == -1); break;
            case core::CaptionAction::MaximiseRestore: Check(item.role == -2); break;
            case core::CaptionAction::Minimise: Check(item.role == -3); break;
            case core::CaptionAction::Reference:
                Check(item.role > 0 && item.reference == item.role);
                break;
            case core::CaptionAction::None: Check(item.role == 0 || item.role < -3); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> defaults = {1, 2, 3};
    const core::FrameSettings s = core::ReadFrameSettings(data, size, defaults);
    if (size > 0) {
        // Everything taken came from the input.
        Check(s.borderPicture.size() + s.background.size() + s.captionButtons.size() +
                  s.titleStyle.size() <= size);
        const std::vector<uint8_t> written = Write(s);
        Check(core::ReadFrameSettings(written.data(), written.size(), defaults) == s);
    }
    CheckItems(data, size);
    CheckItems(s.captionButtons.data(), s.captionButtons.size());
    return 0;
}
