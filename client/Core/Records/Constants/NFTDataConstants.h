#pragma once
// NFTDataConstants: tells the file kind of framed media (image, vector image, video)
// from its URL or its first bytes, so the media code knows which decoder to use.

#include "Core/Records/Media/ArtExtensionType.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

class NFTDataConstants {
 public:
  NFTDataConstants() = delete;

  // By the extension of the URL path's last segment, compared case-sensitively.
  // Throws engine::FormatException when the text is no absolute URL.
  static ArtExtensionType GetExtensionByURI(std::string_view uriText);
  // By the leading bytes (signatures of PNG, JPEG, GIF87a/89a, BMP, RIFF, SVG, MP4).
  // Data too short for a signature simply fails that test.
  static ArtExtensionType GetExtensionByByte(std::span<const uint8_t> imageData);
  // The first eight bytes as decimal numbers, each followed by a blank. Throws
  // engine::ArgumentException for fewer than eight bytes.
  static std::string DataForLog(std::span<const uint8_t> data);
};

}  // namespace hv
