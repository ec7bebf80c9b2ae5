#pragma once
// CursorImage: the picture of the system pointer, as a window layer would hand it to
// the platform: a texture (none: the platform's own arrow), its hot spot in texture
// pixels and the cursor mode. Visibility and lock stay with Input.
//
//   engine::CursorImage::Set(handTexture, {0, 0});
//   if (engine::CursorImage::Texture() == handTexture) ...
//   int changes = engine::CursorImage::ChangeCount();   // what the platform was told
//
// Setting the picture already shown still counts as a change: callers that want to
// spare the platform keep the last picture themselves. State belongs to the current
// frame loop. Main thread only.

#include "engine/Math/Vector2.h"

#include <memory>

namespace engine {

class FrameLoop;
class Texture2D;

enum class CursorMode { Auto, ForceSoftware };

class CursorImage {
 public:
  explicit CursorImage(FrameLoop&) {}

  static void Set(std::shared_ptr<Texture2D> texture, Vector2 hotSpot, CursorMode mode = CursorMode::Auto);
  static const std::shared_ptr<Texture2D>& Texture();
  static Vector2 HotSpot();
  static CursorMode Mode();
  static int ChangeCount();

 private:
  static CursorImage& State();

  std::shared_ptr<Texture2D> texture_;
  Vector2 hotSpot_;
  CursorMode mode_ = CursorMode::Auto;
  int changeCount_ = 0;
};

}  // namespace engine
