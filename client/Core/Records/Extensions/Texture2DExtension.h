#pragma once
// Texture2DExtension: copies, resizes and crops of textures, and their colour-space
// conversions, for the profile-icon editor, screenshots and framed art.
//
// Every operation but LinearToGammaAsync returns a new texture; `linear` picks its
// colour space, and it carries a mipmap chain when the source has more than one
// level. Pixel reads need a live texture (the engine throws otherwise). Main thread only.

#include "engine/Async/Task.h"
#include "engine/Math/Rect.h"
#include "engine/Render/Texture2D.h"

#include <memory>

namespace hv {

// An integer rectangle: x and y of its lower left corner (rows from the bottom), and its size.
struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Texture2DExtension {
 public:
  static std::shared_ptr<engine::Texture2D> CreateTextureCopy(const engine::Texture2D& origin, bool linear);
  // RGBA32 of exactly width × height, scaled with filtering.
  static std::shared_ptr<engine::Texture2D> GetResized(const engine::Texture2D& texture, int width, int height,
                                                       bool linear);
  // The pixels of `rect` in the source's format. The rectangle is not checked: one
  // crossing the right edge takes pixels from the next row, one past the last pixel
  // throws ArgumentOutOfRangeException.
  static std::shared_ptr<engine::Texture2D> GetTrimming(const engine::Texture2D& texture, RectInt rect, bool linear);
  // A copy converted from gamma to linear space, alpha included; the source is kept.
  static std::shared_ptr<engine::Texture2D> GammaToLinearSpace(const engine::Texture2D& texture, bool linear);
  // Converts the texture's own pixels from linear to gamma space (alpha kept),
  // yielding a frame whenever more than `framePerSeconds` seconds of real time have
  // gone since the last yield. Not cancellable: the texture is held until the end.
  static engine::Task<void> LinearToGammaAsync(std::shared_ptr<engine::Texture2D> texture, float framePerSeconds);
};

}  // namespace hv
