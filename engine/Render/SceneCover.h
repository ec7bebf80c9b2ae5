#pragma once
// SceneCover: whether an opaque full-screen view (a loading screen) hides what the
// cameras draw, one per frame loop. While it does, the renderer may hold back a draw
// for a later frame: a software driver builds a shader the first time a program draws
// in a new state, and the world's first draws are then spread over the covered frames
// rather than all paid in one.
//
//   engine::SceneCover::Current().Set(true);   // as the loading screen shows
//   engine::SceneCover::Current().Set(false);  // as it starts to fade
//
// Main thread only.

#include "engine/Core/FrameLoop.h"

namespace engine {

class SceneCover {
 public:
  explicit SceneCover(FrameLoop&) {}
  static SceneCover& Current() { return FrameLoop::Current().Service<SceneCover>(); }
  bool covered() const { return covered_; }
  void Set(bool covered) { covered_ = covered; }

 private:
  bool covered_ = false;
};

}  // namespace engine
