#pragma once
// CanvasExtensions: finds the canvas of the active scene's UI root, where the app's
// screen-space UI lives.

#include "engine/UI/Canvas.h"

namespace hv {

class CanvasExtensions {
 public:
  // The first canvas on the UI root or its active descendants (the root first, then
  // depth first); none without a UI root or an active canvas under it.
  static engine::Canvas* FindRootCanvas();
};

}  // namespace hv
