#pragma once
// Input: what the player does this frame — touches, mouse, keys, named axes and
// buttons, the current gamepad — as the client reads it, plus cursor lock and
// visibility. The back key is Escape.
//
//   if (engine::Input::GetKeyDown(engine::Key::Escape)) Back();
//   for (const auto& t : engine::Input::touches()) if (t.phase == engine::TouchPhase::Began) Press(t.position);
//   float h = engine::Input::GetAxis("Horizontal");
//
// Every source is scriptable, for tests and for the desktop window layer:
//
//   auto& in = engine::Input::State();
//   in.BeginTouch(0, {540, 960});        // seen as Began in the next frame
//   engine::testing::RunFrames(1);
//   in.MoveTouch(0, {540, 900});          // Moved, delta (0, -60), next frame
//   in.EndTouch(0);
//
// Scripted events queue up and take effect together in the next Input phase (the
// first handler of that phase), so everything later in the frame sees one
// consistent state. A touch that ended is gone the frame after; "down" and "up"
// last exactly one frame. A finger changes phase at most once a frame: a touch begun
// and ended (or ended and begun again) in one batch shows Began, then Ended, on
// successive frames, its later events waiting in order. State belongs to the current
// frame loop. Main thread only.

#include "engine/Math/Vector2.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameLoop;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  Vector2 pressPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

enum class Key : int {
  None = 0,
  Backspace, Tab, Return, Escape, Space, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus,  // the main row's "-"
  Count
};

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

enum class GamepadButton : int {
  South, East, West, North,  // face buttons (A, B, X, Y on the usual layout)
  LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  LeftStick, RightStick, Start, Select,
  Count
};

enum class CursorLockMode { None, Locked, Confined };

// A per-frame pressed state: held, went down this frame, went up this frame.
struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

// The primary pointer of a frame: its button state and where it is.
struct Pointer {
  ButtonState button;
  Vector2 position;
};

struct Gamepad {
  bool connected = false;
  std::string name;
  std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> buttons{};
  Vector2 leftStick;
  Vector2 rightStick;
  Vector2 dpad;  // -1..1 per axis, from the d-pad buttons
  float leftTrigger = 0.f;
  float rightTrigger = 0.f;
  const ButtonState& button(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
};

// The per-loop state behind Input, and its scripting interface.
class InputState {
 public:
  explicit InputState(FrameLoop& loop);
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  /* SCRIPTING: each takes effect at the next Input phase */
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  void PressKey(Key key);
  void ReleaseKey(Key key);
  // Down and up within the same frame.
  void TapKey(Key key);
  // Characters typed this frame (UTF-8), as a text field receives them.
  void TypeText(std::string_view text);
  // The input method's open composition (UTF-8; empty when none); stays until changed.
  void SetCompositionString(std::string_view text);
  void SetMousePosition(Vector2 position);
  void PressMouseButton(MouseButton button);
  void ReleaseMouseButton(MouseButton button);
  void ScrollMouse(Vector2 delta);
  // A scripted value that stays until changed; added to what keys give the axis.
  void SetAxis(std::string_view name, float value);
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  void ConnectGamepad(std::string name);
  void DisconnectGamepad();
  void PressGamepadButton(GamepadButton button);
  void ReleaseGamepadButton(GamepadButton button);
  void SetGamepadSticks(Vector2 left, Vector2 right);
  void SetGamepadTriggers(float left, float right);

  /* READING (through Input) */
  const std::vector<Touch>& touches() const { return touches_; }
  const ButtonState& key(Key k) const { return keys_[static_cast<size_t>(k)]; }
  const ButtonState& mouseButton(int b) const;
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  Vector2 mouseScrollDelta() const { return scrollDelta_; }
  const std::string& inputString() const { return inputString_; }
  const std::string& compositionString() const { return compositionString_; }
  float Axis(std::string_view name) const;
  // None for a name that is not set up.
  std::optional<float> TryAxis(std::string_view name) const;
  ButtonState Button(std::string_view name) const;
  const Gamepad& gamepad() const { return gamepad_; }
  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;
  bool multiTouchEnabled = true;

  // Applies the queued events (the frame loop does this in the Input phase).
  void BeginFrame();

 private:
  struct Event;
  std::vector<Event> pending_;
  std::vector<Touch> touches_;
  std::array<ButtonState, static_cast<size_t>(Key::Count)> keys_{};
  std::array<ButtonState, 3> mouse_{};
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 scrollDelta_;
  std::string inputString_;
  std::string compositionString_;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  Gamepad gamepad_;
  struct LastTap {
    double time = -1e9;
    Vector2 position;
    int count = 0;
  };
  std::map<int, LastTap> lastTaps_;
  FrameLoop& loop_;
  uint64_t handler_ = 0;
};

class Input {
 public:
  static InputState& State();

  static const std::vector<Touch>& touches() { return State().touches(); }
  static int touchCount() { return static_cast<int>(State().touches().size()); }
  // The index-th touch of this frame; an argument error when out of range.
  static Touch GetTouch(int index);
  static bool GetKey(Key k) { return State().key(k).held; }
  static bool GetKeyDown(Key k) { return State().key(k).down; }
  static bool GetKeyUp(Key k) { return State().key(k).up; }
  static bool anyKey();
  static bool anyKeyDown();
  static bool GetMouseButton(int b) { return State().mouseButton(b).held; }
  static bool GetMouseButtonDown(int b) { return State().mouseButton(b).down; }
  static bool GetMouseButtonUp(int b) { return State().mouseButton(b).up; }
  static Vector2 mousePosition() { return State().mousePosition(); }
  static Vector2 mouseScrollDelta() { return State().mouseScrollDelta(); }
  // The primary pointer: the first touch while any is on the screen (down in the
  // frame it began, up in the frame it ended), else the mouse with its left button.
  // Lets drag code read a finger and the desktop mouse alike.
  static Pointer primaryPointer();
  static const std::string& inputString() { return State().inputString(); }
  // Text the input method is still composing, not yet typed.
  static const std::string& compositionString() { return State().compositionString(); }
  // Named axes: "Horizontal", "Vertical" (arrows, WASD, left stick), "Mouse X",
  // "Mouse Y", "Mouse ScrollWheel". An unknown name is an argument error.
  static float GetAxis(std::string_view name) { return State().Axis(name); }
  static float GetAxisRaw(std::string_view name) { return State().Axis(name); }
  // None for a name that is not set up: for callers that probe optional axes every
  // frame, where an error would be thrown and caught each time.
  static std::optional<float> TryGetAxis(std::string_view name) { return State().TryAxis(name); }
  // Named buttons: "Submit" (Return), "Cancel" (Escape), "Jump" (Space), "Fire1"
  // (left mouse button, left control), or any scripted name.
  static bool GetButton(std::string_view name) { return State().Button(name).held; }
  static bool GetButtonDown(std::string_view name) { return State().Button(name).down; }
  static bool GetButtonUp(std::string_view name) { return State().Button(name).up; }
  // The current gamepad; connected is false when there is none.
  static const Gamepad& gamepad() { return State().gamepad(); }
  // The back key of the phone is Escape here.
  static bool BackKeyDown() { return GetKeyDown(Key::Escape); }

  static CursorLockMode cursorLockState() { return State().cursorLock; }
  static void SetCursorLockState(CursorLockMode m) { State().cursorLock = m; }
  static bool cursorVisible() { return State().cursorVisible; }
  static void SetCursorVisible(bool v) { State().cursorVisible = v; }
  static bool multiTouchEnabled() { return State().multiTouchEnabled; }
  static void SetMultiTouchEnabled(bool on) { State().multiTouchEnabled = on; }
};

}  // namespace engine
