/*
 * Keeps the pointer picture of the current frame loop as a service of that loop, so every static
 * call first looks up the instance, then reads or writes its fields.
 */
#include "engine/Input/CursorImage.h"

#include "engine/Core/FrameLoop.h"

namespace engine {

CursorImage& CursorImage::State() { return FrameLoop::Current().Service<CursorImage>(); }

void CursorImage::Set(std::shared_ptr<Texture2D> texture, Vector2 hotSpot, CursorMode mode) {
  CursorImage& state = State();
  state.texture_ = std::move(texture);
  state.hotSpot_ = hotSpot;
  state.mode_ = mode;
  ++state.changeCount_;
}

// The reference reads the service's own field, so a later Set changes what it shows.
const std::shared_ptr<Texture2D>& CursorImage::Texture() { return State().texture_; }
Vector2 CursorImage::HotSpot() { return State().hotSpot_; }
CursorMode CursorImage::Mode() { return State().mode_; }
int CursorImage::ChangeCount() { return State().changeCount_; }

}  // namespace engine
