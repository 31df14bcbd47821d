#pragma once
// The frame's pictures: the background photograph, the kit's own picture 100 and the
// caption-button skin block. Painting uses only + - * / and sqrt and the codecs run with
// fixed settings, so the bytes come out the same on every run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frame_pictures {

using Bytes = std::vector<std::uint8_t>;

// Straight-alpha pixels, rows top to bottom, `channels` bytes each (3 RGB, 4 RGBA).
struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;

  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
  }
};

// The names the window description and the resource script read the files by.
inline constexpr char kBackgroundFile[] = "frame_background.jpg";
inline constexpr char kCaptionButtonsFile[] = "caption_buttons.bin";
inline constexpr char kPicture100File[] = "frame_picture_100.jpg";

inline constexpr int kBackgroundWidth = 220;
inline constexpr int kBackgroundHeight = 150;
inline constexpr std::size_t kBackgroundJpegSize = 42033;
inline constexpr std::size_t kCaptionButtonsSize = 42668;
inline constexpr std::size_t kMaterialTrailerSize = 94;

// Daisies against a blue sky with clouds, seen from the ground; RGB.
Image paint_background();
// A soft sky with a few light clouds; RGB, the size of the background.
Image paint_picture_100();

enum class CaptionButton { minimise, maximise, restore, close };
enum class ButtonState { normal, hover, pressed };

// One state picture of a caption button: RGBA, 28 x 20, or 39 x 20 for close.
Image paint_state_picture(CaptionButton button, ButtonState state);

// Each encoder answers false, with `error` set, when the codec refuses or the wanted size
// cannot be met; `out` is then unspecified.

// An 8-bit, non-interlaced PNG of an RGB or RGBA image.
bool encode_png(const Image& image, Bytes& out, std::string& error);
// Grows a PNG to exactly `size` bytes with a private ancillary chunk before IEND.
bool pad_png(Bytes& png, std::size_t size, std::string& error);

// A marker segment written after SOI: its marker code (0xE1 for APP1, ...) and its data.
struct JpegSegment {
  int marker;
  Bytes data;
};
// A baseline JPEG of an RGB image with the given segments and no JFIF header.
bool encode_jpeg(const Image& rgb, int quality, const std::vector<JpegSegment>& segments, Bytes& out,
                 std::string& error);

// The background as the window description stores it: kBackgroundJpegSize bytes, with
// EXIF, Photoshop (APP13), XMP and Adobe (APP14) segments.
bool background_jpeg(Bytes& out, std::string& error);
bool picture_100_jpeg(Bytes& out, std::string& error);

// The three caption-button skin items back to back: minimise, maximise and restore, close.
bool caption_button_block(Bytes& out, std::string& error);

struct NamedFile {
  std::string name;
  Bytes bytes;
};
// Every file make_pictures writes for the frame, under the names above.
bool frame_files(std::vector<NamedFile>& out, std::string& error);

}  // namespace frame_pictures
