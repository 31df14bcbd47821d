// The frame's files as the window description and the kit carry them: the background JPEG
// with the metadata segments a photograph from an editing program carries, grown to its
// exact size in the XMP packet's padding; the kit's picture 100; the caption-button block.
#include <string>

#include "frame_pictures.h"

namespace frame_pictures {

namespace {

// A little-endian TIFF directory entry; values over four bytes go after the directory.
struct Tag {
  std::uint16_t tag, type;
  std::uint32_t count;
  Bytes value;
};

enum : std::uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

void put16le(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32le(Bytes& out, std::uint32_t v) {
  put16le(out, v & 0xFFFF);
  put16le(out, v >> 16);
}
void put16be(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
void put32be(Bytes& out, std::uint32_t v) {
  put16be(out, v >> 16);
  put16be(out, v & 0xFFFF);
}
void append(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

Bytes le16(std::uint32_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), 0, 0}; }
Bytes le32(std::uint32_t v) {
  Bytes b;
  put32le(b, v);
  return b;
}
Bytes rational(std::uint32_t n, std::uint32_t d) {
  Bytes b = le32(n);
  put32le(b, d);
  return b;
}

std::size_t directory_size(const std::vector<Tag>& tags) {
  std::size_t size = 2 + 12 * tags.size() + 4;
  for (const Tag& t : tags)
    if (t.value.size() > 4) size += (t.value.size() + 1) / 2 * 2;
  return size;
}

// Appends a directory that starts at TIFF offset `at`, its long values right after it.
void directory(Bytes& tiff, const std::vector<Tag>& tags, std::uint32_t at) {
  Bytes data;
  std::uint32_t data_at = at + static_cast<std::uint32_t>(2 + 12 * tags.size() + 4);
  put16le(tiff, static_cast<std::uint32_t>(tags.size()));
  for (const Tag& t : tags) {
    put16le(tiff, t.tag);
    put16le(tiff, t.type);
    put32le(tiff, t.count);
    if (t.value.size() <= 4) {
      Bytes v = t.value;
      v.resize(4, 0);
      tiff.insert(tiff.end(), v.begin(), v.end());
    } else {
      put32le(tiff, data_at + static_cast<std::uint32_t>(data.size()));
      data.insert(data.end(), t.value.begin(), t.value.end());
      if (data.size() % 2) data.push_back(0);
    }
  }
  put32le(tiff, 0);  // no further directory
  tiff.insert(tiff.end(), data.begin(), data.end());
}

Bytes exif_segment() {
  const std::string software = "make_pictures";
  Bytes software_value(software.begin(), software.end());
  software_value.push_back(0);
  std::vector<Tag> ifd0 = {
      {0x0112, kShort, 1, le16(1)},  // orientation: upright
      {0x011A, kRational, 1, rational(72, 1)},
      {0x011B, kRational, 1, rational(72, 1)},
      {0x0128, kShort, 1, le16(2)},  // resolution in inches
      {0x0131, kAscii, static_cast<std::uint32_t>(software_value.size()), software_value},
      {0x8769, kLong, 1, le32(0)},  // the Exif directory, placed below
  };
  const std::vector<Tag> exif = {
      {0x9000, kUndefined, 4, {'0', '2', '3', '1'}},
      {0xA001, kShort, 1, le16(1)},  // sRGB
      {0xA002, kLong, 1, le32(kBackgroundWidth)},
      {0xA003, kLong, 1, le32(kBackgroundHeight)},
  };
  const auto exif_at = static_cast<std::uint32_t>(8 + directory_size(ifd0));
  ifd0.back().value = le32(exif_at);

  Bytes out;
  append(out, std::string("Exif\0\0II*\0", 10));  // then the TIFF header, little-endian
  Bytes tiff;
  put32le(tiff, 8);
  directory(tiff, ifd0, 8);
  directory(tiff, exif, exif_at);
  out.insert(out.end(), tiff.begin(), tiff.end());
  return out;
}

// Photoshop's image resources: one IPTC block holding the record version.
Bytes photoshop_segment() {
  const Bytes iptc = {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04};
  Bytes out;
  append(out, "Photoshop 3.0");
  out.push_back(0);
  append(out, "8BIM");
  put16be(out, 0x0404);
  put16be(out, 0);  // empty name, padded to an even length
  put32be(out, static_cast<std::uint32_t>(iptc.size()));
  out.insert(out.end(), iptc.begin(), iptc.end());
  if (iptc.size() % 2) out.push_back(0);
  return out;
}

// An XMP packet with `padding` bytes of white space, where editors leave room to grow.
Bytes xmp_segment(std::size_t padding) {
  Bytes out;
  append(out, "http://ns.adobe.com/xap/1.0/");
  out.push_back(0);
  append(out,
         "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"\"\n"
         "    xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"\n"
         "    xmlns:exif=\"http://ns.adobe.com/exif/1.0/\">\n"
         "   <tiff:Orientation>1</tiff:Orientation>\n"
         "   <exif:PixelXDimension>220</exif:PixelXDimension>\n"
         "   <exif:PixelYDimension>150</exif:PixelYDimension>\n"
         "  </rdf:Description>\n"
         " </rdf:RDF>\n"
         "</x:xmpmeta>\n");
  for (std::size_t i = 0; i < padding; ++i) out.push_back(i % 100 == 99 ? '\n' : ' ');
  append(out, "<?xpacket end=\"w\"?>");
  return out;
}

// Adobe's segment: version 100, no flags, colour transform 1 (the data is YCbCr).
Bytes adobe_segment() { return {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1}; }

std::vector<JpegSegment> background_segments(std::size_t padding) {
  return {{0xE1, exif_segment()}, {0xED, photoshop_segment()}, {0xE1, xmp_segment(padding)}, {0xEE, adobe_segment()}};
}

}  // namespace

bool background_jpeg(Bytes& out, std::string& error) {
  constexpr std::size_t kMaxSegment = 65533;  // a segment's length field counts itself
  const Image picture = paint_background();
  // The finest quality whose image data leaves room for the metadata; the rest is padding.
  for (int quality = 95; quality >= 50; --quality) {
    Bytes bare;
    if (!encode_jpeg(picture, quality, background_segments(0), bare, error)) return false;
    if (bare.size() > kBackgroundJpegSize) continue;
    const std::size_t padding = kBackgroundJpegSize - bare.size();
    if (xmp_segment(padding).size() > kMaxSegment) {
      error = "the background needs more padding than one segment holds";
      return false;
    }
    if (!encode_jpeg(picture, quality, background_segments(padding), out, error)) return false;
    if (out.size() != kBackgroundJpegSize) {
      error = "background JPEG of " + std::to_string(out.size()) + " bytes";
      return false;
    }
    return true;
  }
  error = "the background does not fit its size at any quality";
  return false;
}

bool picture_100_jpeg(Bytes& out, std::string& error) {
  const Bytes jfif = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  return encode_jpeg(paint_picture_100(), 90, {{0xE0, jfif}}, out, error);
}

bool frame_files(std::vector<NamedFile>& out, std::string& error) {
  out.clear();
  Bytes background, buttons, picture_100;
  if (!background_jpeg(background, error) || !caption_button_block(buttons, error) ||
      !picture_100_jpeg(picture_100, error))
    return false;
  out.push_back({kBackgroundFile, std::move(background)});
  out.push_back({kCaptionButtonsFile, std::move(buttons)});
  out.push_back({kPicture100File, std::move(picture_100)});
  return true;
}

}  // namespace frame_pictures
