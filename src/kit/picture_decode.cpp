#include "kit/picture_decode.h"

#include "core/pixel_limit.h"

#include <objidl.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <climits>
#include <cstring>
#include <new>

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
// state a size whose pixels a 32-bit process cannot hold.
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

// A PNG or JPEG opened by the imaging component: its first frame, converted to
// premultiplied pixels as they are copied out, and the size it states.
struct KnownPicture {
    ComRef<IStream> stream{nullptr};
    ComRef<IWICBitmapDecoder> decoder{nullptr};
    ComRef<IWICBitmapFrameDecode> frame{nullptr};
    ComRef<IWICFormatConverter> converter{nullptr};
    UINT width = 0, height = 0;

    // False when the imaging component cannot read it; the caller lets GDI+ try.
    bool Open(const uint8_t* data, size_t size) {
        const CLSID* decoderClass = KnownDecoder(data, size);
        IWICImagingFactory* factory = decoderClass != nullptr ? ImagingFactory() : nullptr;
        if (factory == nullptr) return false;
        *stream.out() = SHCreateMemStream(data, static_cast<UINT>(size));
        return stream.get() != nullptr &&
               SUCCEEDED(CoCreateInstance(*decoderClass, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICBitmapDecoder,
                                          reinterpret_cast<void**>(decoder.out()))) &&
               SUCCEEDED(decoder.get()->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)) &&
               SUCCEEDED(decoder.get()->GetFrame(0, frame.out())) &&
               SUCCEEDED(factory->CreateFormatConverter(converter.out())) &&
               SUCCEEDED(converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                                     WICBitmapDitherTypeNone, nullptr, 0,
                                                     WICBitmapPaletteTypeCustom)) &&
               SUCCEEDED(converter.get()->GetSize(&width, &height)) && width != 0 && height != 0;
    }

    // Its pixels, copied straight into a bitmap of its own size: no second buffer of the
    // picture's size beside it. Null when they cannot be had.
    std::unique_ptr<Gdiplus::Bitmap> Decode() {
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
        if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
        const Gdiplus::Rect all(0, 0, w, h);
        Gdiplus::BitmapData data{};
        if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) !=
            Gdiplus::Ok)
            return nullptr;
        const bool copied =
            data.Stride == w * 4 &&
            SUCCEEDED(converter.get()->CopyPixels(nullptr, width * 4, width * height * 4,
                                                  static_cast<BYTE*>(data.Scan0)));
        if (bitmap->UnlockBits(&data) != Gdiplus::Ok || !copied) return nullptr;
        return bitmap;
    }
};

// A picture opened for reading, its pixels not yet made: by the imaging component where
// it reads it, else by GDI+. What the imaging component reads and refuses, GDI+ would read
// and refuse the same.
struct OpenedPicture {
    KnownPicture known;
    ComRef<IStream> stream{nullptr};
    std::unique_ptr<Gdiplus::Bitmap> gdiplus;  // reads from the stream for as long as it lives
    UINT width = 0, height = 0;

    bool Open(const uint8_t* data, size_t size) {
        if (data == nullptr || size == 0 || size > UINT_MAX) return false;
        if (known.Open(data, size)) {
            width = known.width;
            height = known.height;
            return true;
        }
        *stream.out() = SHCreateMemStream(data, static_cast<UINT>(size));
        if (stream.get() == nullptr) return false;
        gdiplus = std::make_unique<Gdiplus::Bitmap>(stream.get());
        if (gdiplus->GetLastStatus() != Gdiplus::Ok) return false;
        width = gdiplus->GetWidth();
        height = gdiplus->GetHeight();
        return true;
    }
};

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
    OpenedPicture picture;
    if (!picture.Open(data, size) || !SizeAccepted(picture.width, picture.height)) return nullptr;
    if (picture.gdiplus == nullptr) return picture.known.Decode();
    return ScaledCopy(*picture.gdiplus, static_cast<int>(picture.width),
                      static_cast<int>(picture.height));
}

bool StatedSize(const uint8_t* data, size_t size, int& width, int& height) {
    OpenedPicture picture;
    if (!picture.Open(data, size) || !SizeAccepted(picture.width, picture.height)) return false;
    width = static_cast<int>(picture.width);
    height = static_cast<int>(picture.height);
    return true;
}

std::vector<uint32_t> PremultipliedPixels(Gdiplus::Bitmap& bitmap) {
    const auto width = static_cast<INT>(bitmap.GetWidth());
    const auto height = static_cast<INT>(bitmap.GetHeight());
    if (width <= 0 || height <= 0) return {};
    std::vector<uint32_t> pixels;
    try {
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        return {};
    }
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
