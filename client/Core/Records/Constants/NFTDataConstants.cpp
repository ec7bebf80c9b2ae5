/*
 * Finds the kind of a media file in two independent ways: from the extension in its URL, without
 * touching the data, or from the data itself, by trying signatures in a fixed order where the
 * first match wins. Both give NONE when nothing fits.
 */
#include "Core/Records/Constants/NFTDataConstants.h"

#include "engine/Text/Uri.h"

#include <array>
#include "engine/Core/Exception.h"

namespace hv {

namespace {

bool StartsWith(std::span<const uint8_t> data, size_t offset, std::initializer_list<uint8_t> signature) {
  // Checked before any indexing: the MP4 test at offset 4 needs 4 + 4 = 8 bytes, and shorter data
  // just does not match.
  if (data.size() < offset + signature.size()) return false;
  size_t i = offset;
  for (uint8_t expected : signature) {
    if (data[i++] != expected) return false;
  }
  return true;
}

// The whole data as ASCII (bytes above 127 read as '?'), lower-cased, searched for
// the closing tag: an SVG file has no fixed signature.
bool ContainsSvgClosingTag(std::span<const uint8_t> data) {
  static constexpr std::string_view kTag = "</svg>";
  std::string text;
  text.reserve(data.size());
  for (uint8_t b : data) {
    char c = b > 127 ? '?' : static_cast<char>(b);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    text += c;
  }
  return text.find(kTag) != std::string::npos;
}

}  // namespace

ArtExtensionType NFTDataConstants::GetExtensionByURI(std::string_view uriText) {
  const engine::Uri uri = engine::Uri::Parse(uriText);
  const std::string& path = uri.Path();
  const size_t slash = path.rfind('/');
  // Cutting to the last segment first keeps a dot in a directory name from counting:
  // "/art.png/plain" leaves "plain", which has no dot.
  const std::string_view segment = slash == std::string::npos ? std::string_view(path)
                                                              : std::string_view(path).substr(slash + 1);
  const size_t dot = segment.rfind('.');
  if (dot == std::string_view::npos) return ArtExtensionType::NONE;
  // The dot stays in the extension, and the last one counts: "a.png.gif" gives ".gif".
  const std::string_view extension = segment.substr(dot);
  if (extension == ".png") return ArtExtensionType::PNG;
  if (extension == ".jpg" || extension == ".jpeg") return ArtExtensionType::JPEG;
  if (extension == ".gif") return ArtExtensionType::GIF;
  if (extension == ".svg") return ArtExtensionType::SVG;
  if (extension == ".mp4") return ArtExtensionType::MP4;
  if (extension == ".webp") return ArtExtensionType::WEBP;
  return ArtExtensionType::NONE;
}

ArtExtensionType NFTDataConstants::GetExtensionByByte(std::span<const uint8_t> data) {
  if (data.empty()) return ArtExtensionType::NONE;
  if (StartsWith(data, 0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})) return ArtExtensionType::PNG;
  if (StartsWith(data, 0, {0xFF, 0xD8})) return ArtExtensionType::JPEG;
  // StartsWith vouches for four bytes only, so the size is tested again before the fifth, '7' or
  // '9', is read.
  if (StartsWith(data, 0, {0x47, 0x49, 0x46, 0x38}) && data.size() > 4 && (data[4] == 0x37 || data[4] == 0x39)) {
    return ArtExtensionType::GIF;
  }
  // Bitmaps have no kind of their own and go the way of the PNG images.
  if (StartsWith(data, 0, {0x42, 0x4D})) return ArtExtensionType::PNG;
  if (StartsWith(data, 0, {0x52, 0x49, 0x46, 0x46})) return ArtExtensionType::WEBP;
  // Copies and scans the whole data, so it comes after the cheap image tests; data with a closing
  // svg tag is SVG even if "ftyp" follows at byte 4.
  if (ContainsSvgClosingTag(data)) return ArtExtensionType::SVG;
  // An MP4 opens with a four-byte box size that varies, so the match starts behind it.
  if (StartsWith(data, 4, {0x66, 0x74, 0x79, 0x70})) return ArtExtensionType::MP4;
  return ArtExtensionType::NONE;
}

std::string NFTDataConstants::DataForLog(std::span<const uint8_t> data) {
  if (data.size() < 8) throw engine::ArgumentException("DataForLog needs at least eight bytes.");
  std::string text;
  for (size_t i = 0; i < 8; ++i) {
    text += std::to_string(data[i]);
    text += ' ';
  }
  return text;
}

}  // namespace hv
