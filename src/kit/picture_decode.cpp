#include "kit/picture_decode.h"

#include "core/pixel_limit.h"

#include <objidl.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <climits>
#include <cstring>

namespace kit {

namespace {

// Releases a COM interface once.
template <typename T>
class ComRef {
public:
    explicit ComRef(T* p) : p_(p) {}
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p_ != nullptr) p_->Release();
    }
    T* get() const { return p_; }
    // For a call that hands out a new reference; only on an empty ComRef.
    T** out() { return &p_; }

private:
    T* p_;
};

// A picture's stated size is checked before any pixels are made for it: a small file can
// state a size whose pixels a 32-bit process cannot hold, and a failed allocation would
// throw through the window procedure.
bool SizeAccepted(UINT width, UINT height) {
    return width <= INT_MAX && height <= INT_MAX &&
           core::FitsPixelLimit(static_cast<int>(width), static_cast<int>(height));
}

// A lock of a whole width x height bitmap onto `pixels`, premultiplied, row by row.
Gdiplus::BitmapData PixelsLock(uint32_t* pixels, int width, int height) {
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = pixels;
    return data;
}

// The imaging factory, made once: making one per picture costs more than decoding a
// small picture. Null where COM is not started on this thread.
struct Imaging {
    bool tried = false;
    IWICImagingFactory* factory = nullptr;
};

Imaging& Decoder() {
    static Imaging imaging;
    return imaging;
}

IWICImagingFactory* ImagingFactory() {
    Imaging& imaging = Decoder();
    if (!imaging.tried) {
        imaging.tried = true;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(&imaging.factory))))
            imaging.factory = nullptr;
    }
    return imaging.factory;
}

// The decoder of the two kinds the window's own data holds, told by their signatures:
// making it by name skips the factory's search of every registered codec, which costs
// more than the decoding itself the first time.
const CLSID* KnownDecoder(const uint8_t* data, size_t size) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
        return &CLSID_WICPngDecoder;
    if (size >= sizeof kJpeg && std::memcmp(data, kJpeg, sizeof kJpeg) == 0)
        return &CLSID_WICJpegDecoder;
    return nullptr;
}

enum class Known { Decoded, TooLarge, Failed };

// A PNG or JPEG decoded by the imaging component straight into premultiplied pixels, into
// `out`. On Failed the caller lets GDI+ try; a picture too large goes no further.
Known DecodeKnown(const uint8_t* data, size_t size, std::unique_ptr<Gdiplus::Bitmap>& out) {
    const CLSID* decoderClass = KnownDecoder(data, size);
    IWICImagingFactory* factory = decoderClass != nullptr ? ImagingFactory() : nullptr;
    if (factory == nullptr) return Known::Failed;
    ComRef<IStream> stream(SHCreateMemStream(data, static_cast<UINT>(size)));
    ComRef<IWICBitmapDecoder> decoder(nullptr);
    ComRef<IWICBitmapFrameDecode> frame(nullptr);
    ComRef<IWICFormatConverter> converter(nullptr);
    UINT width = 0, height = 0;
    if (stream.get() == nullptr ||
        FAILED(CoCreateInstance(*decoderClass, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                reinterpret_cast<void**>(decoder.out()))) ||
        FAILED(decoder.get()->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder.get()->GetFrame(0, frame.out())) ||
        FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                           WICBitmapDitherTypeNone, nullptr, 0,
                                           WICBitmapPaletteTypeCustom)) ||
        FAILED(converter.get()->GetSize(&width, &height)) || width == 0 || height == 0)
        return Known::Failed;
    if (!SizeAccepted(width, height)) return Known::TooLarge;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (FAILED(converter.get()->CopyPixels(nullptr, width * 4,
                                           static_cast<UINT>(pixels.size() * 4),
                                           reinterpret_cast<BYTE*>(pixels.data()))))
        return Known::Failed;
    out = BitmapFromPixels(pixels, static_cast<int>(width), static_cast<int>(height));
    return out != nullptr ? Known::Decoded : Known::Failed;
}

}  // namespace

void ReleaseDecoder() {
    Imaging& imaging = Decoder();
    if (imaging.factory != nullptr) imaging.factory->Release();
    imaging = Imaging{};
}

std::unique_ptr<Gdiplus::Bitmap> ScaledCopy(Gdiplus::Image& source, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Graphics g(copy.get());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    // At its own size a picture is copied pixel for pixel; any other size is drawn smoothly.
    const bool same = static_cast<UINT>(width) == source.GetWidth() &&
                      static_cast<UINT>(height) == source.GetHeight();
    g.SetInterpolationMode(same ? Gdiplus::InterpolationModeNearestNeighbor
                                : Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    // Clamped edges: a picture drawn at its own size keeps its outermost pixels whole.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    const Gdiplus::Status drawn = g.DrawImage(
        &source, Gdiplus::Rect(0, 0, width, height), 0, 0, static_cast<INT>(source.GetWidth()),
        static_cast<INT>(source.GetHeight()), Gdiplus::UnitPixel, &edges);
    if (drawn != Gdiplus::Ok) return nullptr;
    return copy;
}

std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0 || size > UINT_MAX) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> known;
    switch (DecodeKnown(data, size, known)) {
        case Known::Decoded: return known;
        case Known::TooLarge: return nullptr;  // GDI+ would read the same size
        case Known::Failed: break;
    }
    ComRef<IStream> stream(SHCreateMemStream(data, static_cast<UINT>(size)));
    if (stream.get() == nullptr) return nullptr;
    // The decoded bitmap reads from the stream for as long as it lives: copy it out.
    Gdiplus::Bitmap decoded(stream.get());
    if (decoded.GetLastStatus() != Gdiplus::Ok) return nullptr;
    const UINT width = decoded.GetWidth(), height = decoded.GetHeight();
    if (width == 0 || height == 0 || !SizeAccepted(width, height)) return nullptr;
    return ScaledCopy(decoded, static_cast<int>(width), static_cast<int>(height));
}

std::vector<uint32_t> PremultipliedPixels(Gdiplus::Bitmap& bitmap) {
    const auto width = static_cast<INT>(bitmap.GetWidth());
    const auto height = static_cast<INT>(bitmap.GetHeight());
    if (width <= 0 || height <= 0) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    Gdiplus::BitmapData data = PixelsLock(pixels.data(), width, height);
    const Gdiplus::Rect all(0, 0, width, height);
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                        PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return {};
    bitmap.UnlockBits(&data);
    return pixels;
}

std::unique_ptr<Gdiplus::Bitmap> BitmapFromPixels(const std::vector<uint32_t>& pixels, int width,
                                                  int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() / static_cast<size_t>(width) < static_cast<size_t>(height))
        return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    // Only read: a write lock copies the buffer into the bitmap.
    Gdiplus::BitmapData data = PixelsLock(const_cast<uint32_t*>(pixels.data()), width, height);
    const Gdiplus::Rect all(0, 0, width, height);
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite | Gdiplus::ImageLockModeUserInputBuf,
                         PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    bitmap->UnlockBits(&data);
    return bitmap;
}

std::vector<uint8_t> ResourceBytes(const char* name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    if (bytes == nullptr || size == 0) return {};
    return std::vector<uint8_t>(bytes, bytes + size);
}

}  // namespace kit
