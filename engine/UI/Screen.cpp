/*
 * Reads and changes the display state held by the current frame loop. State() is looked up on each
 * call, so the same calls see another screen once another loop is current. Callers can compare
 * Version() with a value they kept to notice a new size or safe area.
 */
#include "engine/UI/Screen.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"

namespace engine {

ScreenState& Screen::State() { return FrameLoop::Current().Service<ScreenState>(); }

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
Rect Screen::safeArea() {
  auto& s = State();
  return s.safeAreaSet ? s.safeArea : Rect(0.f, 0.f, static_cast<float>(s.width), static_cast<float>(s.height));
}
ScreenOrientation Screen::orientation() { return State().orientation; }
int Screen::sleepTimeout() { return State().sleepTimeout; }
uint64_t Screen::Version() { return State().version; }

void Screen::SetSize(int width, int height) {
  // Checked before anything is written, so a refused size leaves the state and version as they
  // were.
  if (width < 1 || height < 1) throw ArgumentException("Screen size must be at least 1 by 1 pixel.");
  auto& s = State();
  s.width = width;
  s.height = height;
  // Counts calls, not differences: setting the same size again bumps it too.
  ++s.version;
}
void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetSafeArea(Rect area) {
  auto& s = State();
  s.safeArea = area;
  s.safeAreaSet = true;
  ++s.version;
}
void Screen::ResetSafeArea() {
  auto& s = State();
  s.safeAreaSet = false;
  ++s.version;
}
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

}  // namespace engine
