#pragma once
// ArtExtensionType: the kinds of media a world node can show. File kinds (PNG..WEBP)
// come from the bytes or the URL of a file; the screen kinds (TextChat..ScreenVideo)
// only from a screen's type.

#include <cstdint>

namespace hv {

enum class ArtExtensionType : int32_t {
  NONE = -1,
  PNG = 0,
  JPEG = 1,
  GIF = 2,
  SVG = 5,
  MP4 = 6,
  WEBP = 7,
  TextChat = 8,
  Auction = 9,
  Avatar_Count = 10,
  ScreenVideo = 11,
};

}  // namespace hv
