/*
 * Turns scripted player input into one steady state per frame. Touch, key, mouse, text, axis and
 * button calls append to pending_, while gamepad connection, sticks and triggers are written at
 * once. In the Input phase BeginFrame clears the one-frame values, applies the queue in order and
 * puts back the touch events that must wait a frame. The readers then combine the stored states on
 * demand: named axes and buttons merge keys, mouse, gamepad and scripted values. The static Input
 * calls go through the service of the current loop.
 */
#include "engine/Input/Input.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace engine {

namespace {
// Taps closer than this in time and distance count as one multi-tap.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.f;

// A press while already held gives no second down, so key repeat cannot look like a new press.
void Press(ButtonState& b) {
  if (!b.held) b.down = true;
  b.held = true;
}
// A release without a press before it does nothing. down is left set, so a press and release in
// one batch show both down and up with held false.
void Release(ButtonState& b) {
  if (b.held) b.up = true;
  b.held = false;
}
}  // namespace

// One queued call; kind decides which other fields count. The full type has to stand before the
// constructor and destructor, because pending_ is a vector of it. The scripting calls fill it by
// position, so the field order matters.
struct InputState::Event {
  enum Kind {
    TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyPress, KeyRelease, Text, MouseMove, MousePress, MouseRelease,
    Scroll, AxisValue, NamedPress, NamedRelease, PadPress, PadRelease, Composition
  } kind;
  // The finger id for touches, otherwise the enum value that indexes the key, mouse or pad button
  // array.
  int id = 0;
  Vector2 v;
  float value = 0.f;
  std::string text;
};

InputState::InputState(FrameLoop& loop) : loop_(loop) {
  // First of all Input-phase work, so that UI events and behaviours see this frame's state.
  handler_ = loop.AddHandler(Phase::Input, [this] { BeginFrame(); }, -10000);
}
// The handler captures this, so it must not outlive the object.
InputState::~InputState() { loop_.RemoveHandler(handler_); }

void InputState::BeginTouch(int fingerId, Vector2 position) {
  pending_.push_back({Event::TouchBegin, fingerId, position});
}
void InputState::MoveTouch(int fingerId, Vector2 position) {
  pending_.push_back({Event::TouchMove, fingerId, position});
}
void InputState::EndTouch(int fingerId) { pending_.push_back({Event::TouchEnd, fingerId}); }
void InputState::CancelTouch(int fingerId) { pending_.push_back({Event::TouchCancel, fingerId}); }
void InputState::PressKey(Key key) { pending_.push_back({Event::KeyPress, static_cast<int>(key)}); }
void InputState::ReleaseKey(Key key) { pending_.push_back({Event::KeyRelease, static_cast<int>(key)}); }
void InputState::TapKey(Key key) {
  PressKey(key);
  ReleaseKey(key);
}
void InputState::TypeText(std::string_view text) { pending_.push_back({Event::Text, 0, {}, 0.f, std::string(text)}); }
void InputState::SetCompositionString(std::string_view text) {
  pending_.push_back({Event::Composition, 0, {}, 0.f, std::string(text)});
}
void InputState::SetMousePosition(Vector2 position) { pending_.push_back({Event::MouseMove, 0, position}); }
void InputState::PressMouseButton(MouseButton b) { pending_.push_back({Event::MousePress, static_cast<int>(b)}); }
void InputState::ReleaseMouseButton(MouseButton b) { pending_.push_back({Event::MouseRelease, static_cast<int>(b)}); }
void InputState::ScrollMouse(Vector2 delta) { pending_.push_back({Event::Scroll, 0, delta}); }
void InputState::SetAxis(std::string_view name, float value) {
  pending_.push_back({Event::AxisValue, 0, {}, value, std::string(name)});
}
void InputState::PressButton(std::string_view name) {
  pending_.push_back({Event::NamedPress, 0, {}, 0.f, std::string(name)});
}
void InputState::ReleaseButton(std::string_view name) {
  pending_.push_back({Event::NamedRelease, 0, {}, 0.f, std::string(name)});
}
// Replacing the whole Gamepad also resets the sticks, triggers and button states left by an
// earlier one.
void InputState::ConnectGamepad(std::string name) {
  gamepad_ = Gamepad{};
  gamepad_.connected = true;
  gamepad_.name = std::move(name);
}
void InputState::DisconnectGamepad() { gamepad_ = Gamepad{}; }
void InputState::PressGamepadButton(GamepadButton b) { pending_.push_back({Event::PadPress, static_cast<int>(b)}); }
void InputState::ReleaseGamepadButton(GamepadButton b) {
  pending_.push_back({Event::PadRelease, static_cast<int>(b)});
}
// BeginFrame never clears sticks or triggers, so they keep their values until set again or the pad
// is replaced.
void InputState::SetGamepadSticks(Vector2 left, Vector2 right) {
  gamepad_.leftStick = left;
  gamepad_.rightStick = right;
}
void InputState::SetGamepadTriggers(float left, float right) {
  gamepad_.leftTrigger = left;
  gamepad_.rightTrigger = right;
}

const ButtonState& InputState::mouseButton(int b) const {
  if (b < 0 || b > 2) throw ArgumentException(fmt::format("Invalid mouse button index {}.", b));
  return mouse_[static_cast<size_t>(b)];
}

void InputState::BeginFrame() {
  const double now = loop_.Time().unscaledTime;
  // Finished touches go before the queue is applied: they were visible for one frame, and a
  // waiting TouchBegin of the same finger can now add a new touch.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Only the edges are cleared; held carries over until a release arrives.
  for (auto& k : keys_) k.down = k.up = false;
  for (auto& m : mouse_) m.down = m.up = false;
  for (auto& [name, b] : buttons_) b.down = b.up = false;
  for (auto& b : gamepad_.buttons) b.down = b.up = false;
  mouseDelta_ = {};
  scrollDelta_ = {};
  // The composition string is not cleared here, since it lasts until it is set again.
  inputString_.clear();

  auto find = [this](int id) -> Touch* {
    for (auto& t : touches_) {
      if (t.fingerId == id) return &t;
    }
    return nullptr;
  };
  auto events = std::move(pending_);
  pending_.clear();
  // A finger changes phase at most once a frame, so that a tap begun and ended in one
  // batch still shows Began: the event that would change it again, and every later
  // event of that finger, wait for the next frame in their order.
  std::vector<Event> later;
  // Fingers with an event already put off. Without this set, a later event of such a finger could
  // overtake the earlier one.
  std::set<int> waiting;
  auto ended = [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
  // Whether e would change a touch that already changed in this frame.
  auto secondChange = [&](const Event& e) {
    const Touch* t = find(e.id);
    if (!t) return false;
    switch (e.kind) {
      // The ended touch is still listed this frame, so a new begin applied now would be dropped as
      // a finger that is already down.
      case Event::TouchBegin: return ended(*t);
      case Event::TouchEnd:
      // Ending now would overwrite Began before anyone has read it.
      case Event::TouchCancel: return t->phase == TouchPhase::Began;
      default: return false;
    }
  };
  for (auto& e : events) {
    const bool touch = e.kind == Event::TouchBegin || e.kind == Event::TouchMove || e.kind == Event::TouchEnd ||
                       e.kind == Event::TouchCancel;
    if (touch && (waiting.count(e.id) || secondChange(e))) {
      waiting.insert(e.id);
      later.push_back(std::move(e));
      continue;
    }
    switch (e.kind) {
      case Event::TouchBegin: {
        if (find(e.id)) break;  // a finger cannot go down twice
        // A finger's first touch creates an entry whose time is -1e9, far enough back that it
        // cannot count as a repeat.
        auto& last = lastTaps_[e.id];
        // Time runs from the end of the last touch to this begin, in unscaled seconds. With an end
        // at 2.0 and a begin at 2.4, 30 pixels away, 0.4 and 30 are within 0.5 and 40, so a count
        // of 1 becomes 2.
        const bool again = now - last.time <= kMultiTapSeconds && Vector2::Distance(last.position, e.v) <= kMultiTapPixels;
        Touch t;
        t.fingerId = e.id;
        t.position = t.pressPosition = e.v;
        t.phase = TouchPhase::Began;
        t.tapCount = again ? last.count + 1 : 1;
        touches_.push_back(t);
        break;
      }
      case Event::TouchMove:
        if (auto* t = find(e.id)) {
          // Sums all moves of the frame, so it must run before position is overwritten: from x
          // 100, moves to 110 and then 105 give 10 - 5 = 5.
          t->deltaPosition += e.v - t->position;
          t->position = e.v;
          // A touch that began in this batch stays Began although its position has moved.
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
      case Event::TouchEnd:
      case Event::TouchCancel:
        if (auto* t = find(e.id)) {
          t->phase = e.kind == Event::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
          // Kept apart from touches_, which drops this touch next frame, so that the next begin
          // can compare against it.
          lastTaps_[e.id] = {now, t->position, t->tapCount};
        }
        break;
      case Event::KeyPress: Press(keys_[static_cast<size_t>(e.id)]); break;
      case Event::KeyRelease: Release(keys_[static_cast<size_t>(e.id)]); break;
      case Event::Text: inputString_ += e.text; break;
      case Event::Composition: compositionString_ = e.text; break;
      case Event::MouseMove:
        mouseDelta_ += e.v - mousePosition_;
        mousePosition_ = e.v;
        break;
      case Event::MousePress: Press(mouse_[static_cast<size_t>(e.id)]); break;
      case Event::MouseRelease: Release(mouse_[static_cast<size_t>(e.id)]); break;
      case Event::Scroll: scrollDelta_ += e.v; break;
      case Event::AxisValue: axes_[e.text] = e.value; break;
      case Event::NamedPress: Press(buttons_[e.text]); break;
      case Event::NamedRelease: Release(buttons_[e.text]); break;
      case Event::PadPress: Press(gamepad_.buttons[static_cast<size_t>(e.id)]); break;
      case Event::PadRelease: Release(gamepad_.buttons[static_cast<size_t>(e.id)]); break;
    }
  }
  // Put at the front, so that they run before anything scripted for the next frame.
  pending_.insert(pending_.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
  auto padButton = [this](GamepadButton b) { return gamepad_.button(b).held ? 1.f : 0.f; };
  // Worked out after the events so it reflects this frame's held buttons; opposite directions held
  // together cancel to 0.
  gamepad_.dpad = {padButton(GamepadButton::DpadRight) - padButton(GamepadButton::DpadLeft),
                   padButton(GamepadButton::DpadUp) - padButton(GamepadButton::DpadDown)};
}

float InputState::Axis(std::string_view name) const {
  if (auto v = TryAxis(name)) return *v;
  throw ArgumentException(fmt::format("Input axis \"{}\" is not set up.", name));
}

// Built-in names add the scripted value to their live sources; any other name exists only once
// SetAxis has been applied for it.
std::optional<float> InputState::TryAxis(std::string_view name) const {
  auto held = [this](Key k) { return key(k).held ? 1.f : 0.f; };
  float scripted = 0.f;
  if (auto it = axes_.find(name); it != axes_.end()) scripted = it->second;
  float v;
  if (name == "Horizontal") {
    // max lets the arrow and the letter key count once together. D held gives 1, a stick at 0.5
    // makes 1.5, and the clamp below brings it back to 1; D and A together leave just the stick.
    v = std::max(held(Key::RightArrow), held(Key::D)) - std::max(held(Key::LeftArrow), held(Key::A)) +
        gamepad_.leftStick.x;
  } else if (name == "Vertical") {
    v = std::max(held(Key::UpArrow), held(Key::W)) - std::max(held(Key::DownArrow), held(Key::S)) +
        gamepad_.leftStick.y;
  } else if (name == "Mouse X") {
    v = mouseDelta_.x;
  } else if (name == "Mouse Y") {
    v = mouseDelta_.y;
  } else if (name == "Mouse ScrollWheel") {
    v = scrollDelta_.y;
  } else if (axes_.count(name)) {
    return scripted;
  } else {
    return std::nullopt;
  }
  v += scripted;
  // Mouse and scroll axes are distances rather than directions, so they stay unclamped.
  if (name == "Horizontal" || name == "Vertical") v = std::clamp(v, -1.f, 1.f);
  return v;
}

// Each flag is true if any source has it, so letting go of Return while the South button is held
// reports up and held together. An unknown name gives all false, not an error.
ButtonState InputState::Button(std::string_view name) const {
  ButtonState out;
  auto merge = [&out](const ButtonState& b) {
    out.held |= b.held;
    out.down |= b.down;
    out.up |= b.up;
  };
  if (auto it = buttons_.find(name); it != buttons_.end()) merge(it->second);
  if (name == "Submit") {
    merge(key(Key::Return));
    merge(gamepad_.button(GamepadButton::South));
  } else if (name == "Cancel") {
    merge(key(Key::Escape));
    merge(gamepad_.button(GamepadButton::East));
  } else if (name == "Jump") {
    merge(key(Key::Space));
  } else if (name == "Fire1") {
    merge(mouse_[0]);
    merge(key(Key::LeftControl));
  }
  return out;
}

InputState& Input::State() { return FrameLoop::Current().Service<InputState>(); }

Pointer Input::primaryPointer() {
  const auto& touches = State().touches();
  if (touches.empty()) return {State().mouseButton(0), State().mousePosition()};
  // Touches are kept in the order they began. When the first finger is gone, the next one becomes
  // the pointer without a down of its own.
  const Touch& t = touches.front();
  const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  return {{.held = !ended, .down = t.phase == TouchPhase::Began, .up = ended}, t.position};
}

Touch Input::GetTouch(int index) {
  const auto& t = State().touches();
  if (index < 0 || index >= static_cast<int>(t.size())) {
    throw ArgumentOutOfRangeException(fmt::format("Touch index {} is out of range ({} touches).", index, t.size()));
  }
  return t[static_cast<size_t>(index)];
}

bool Input::anyKey() {
  // Starts at 1 to skip Key::None. Touches and gamepad buttons do not count.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    if (State().key(static_cast<Key>(k)).held) return true;
  }
  for (int b = 0; b < 3; ++b) {
    if (State().mouseButton(b).held) return true;
  }
  return false;
}
bool Input::anyKeyDown() {
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    if (State().key(static_cast<Key>(k)).down) return true;
  }
  for (int b = 0; b < 3; ++b) {
    if (State().mouseButton(b).down) return true;
  }
  return false;
}

}  // namespace engine
