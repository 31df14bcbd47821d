// Feeds arbitrary bytes to the window-data reader, and the property data of every unit it
// accepts to the property reader. Besides not crashing, the readers must keep their word:
// accepted data is exactly what the writer makes of what was read, and a failed property
// read consumes nothing and leaves the reader failed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/prop_data.h"
#include "core/window_desc.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Reads values in a fixed rotation starting at `first` until a read fails.
void ReadProps(const std::vector<uint8_t>& props, int first) {
    core::PropReader r(props.data(), props.size());
    std::string text;
    bool b;
    int32_t i;
    std::vector<uint8_t> block;
    for (int op = first;; ++op) {
        const size_t before = r.left();
        bool ok = false;
        switch (op % 4) {
            case 0:
                ok = r.Text(text);
                Check(!ok || before - r.left() == text.size() + 1);
                break;
            case 1:
                ok = r.Bool(b);
                Check(!ok || before - r.left() == 2);
                break;
            case 2:
                ok = r.Int(i);
                Check(!ok || before - r.left() == 4);
                break;
            case 3:
                ok = r.Block(block);
                Check(!ok || before - r.left() == block.size() + 4);
                break;
        }
        if (!ok) {
            Check(r.failed() && r.left() == before);
            Check(!r.Text(text) && !r.Bool(b) && !r.Int(i) && !r.Block(block));
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<core::WindowDescription> windows;
    if (!core::ReadWindowData(data, size, windows)) return 0;
    Check(core::WriteWindowData(windows) == std::vector<uint8_t>(data, data + size));
    for (const core::WindowDescription& w : windows)
        for (const core::UnitRecord& u : w.units)
            for (int first = 0; first < 4; ++first) ReadProps(u.props, first);
    return 0;
}
