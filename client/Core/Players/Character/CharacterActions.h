#pragma once
// CharacterActions: a character's wishes for one step, as the brain fills them (from
// input or AI) and the states read them. A value record: copy it freely.
//
//   hv::CharacterActions actions;
//   actions.InitializeActions();
//   actions.SetValues(&inputHandler);   // anything with GetBool/GetFloat/GetVector2 by action name
//   actions.Update(dt);                 // advances the bool actions' flags and timers
//   if (actions.jump.Started) ...
//   actions.Reset();                    // after a physics step: flags and vectors cleared
//
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

#include <limits>

namespace hv {

// One button-like action: its value and what happened to it since the last Reset.
struct BoolAction {
  bool value = false;
  // The value turned on (off) since the last reset.
  bool Started = false;
  bool Canceled = false;
  // Seconds since the last start (cancel); +infinity before the first.
  float StartedElapsedTime = std::numeric_limits<float>::infinity();
  float CanceledElapsedTime = std::numeric_limits<float>::infinity();
  // Seconds the value has been on (off).
  float ActiveTime = 0;
  float InactiveTime = 0;
  // The length of the last completed on (off) period.
  float LastActiveTime = 0;
  float LastInactiveTime = 0;
  // The previous advance's value and flags.
  bool PreviousValue = false;
  bool PreviousStarted = false;
  bool PreviousCanceled = false;

  // Every flag false, every time 0, the elapsed times +infinity.
  void Initialize() { *this = BoolAction(); }
  void Reset() {
    Started = false;
    Canceled = false;
  }
  // Advances the flags and timers by dt seconds.
  void Update(float dt);
};

struct FloatAction {
  float value = 0;
  void Reset() { value = 0; }
};

struct Vector2Action {
  engine::Vector2 value;
  bool Detected() const { return value.squaredLength() >= 1e-10f; }
  bool Right() const { return value.x > 0; }
  bool Left() const { return value.x < 0; }
  bool Up() const { return value.y > 0; }
  bool Down() const { return value.y < 0; }
  void Reset() { value = engine::Vector2::Zero(); }
};

struct Vector3Action {
  engine::Vector3 value;
  bool Detected() const { return value.squaredLength() >= 1e-10f; }
  bool Right() const { return value.x > 0; }
  bool Left() const { return value.x < 0; }
  bool Up() const { return value.y > 0; }
  bool Down() const { return value.y < 0; }
  bool Front() const { return value.z > 0; }
  bool Back() const { return value.z < 0; }
  void Reset() { value = engine::Vector3::Zero(); }
};

struct CharacterActions {
  // The input action names the input-backed fields are read by.
  static constexpr const char* kJump = "Jump";
  static constexpr const char* kRun = "Run";
  static constexpr const char* kInteract = "Interact";
  static constexpr const char* kJetPack = "Jet Pack";
  static constexpr const char* kDash = "Dash";
  static constexpr const char* kCrouch = "Crouch";
  static constexpr const char* kSitIn = "SitIn";
  static constexpr const char* kDancing = "Dancing";
  static constexpr const char* kPitch = "Pitch";
  static constexpr const char* kRoll = "Roll";
  static constexpr const char* kMovement = "Movement";

  BoolAction jump;
  BoolAction run;
  BoolAction interact;
  BoolAction jetPack;
  BoolAction dash;
  BoolAction crouch;
  BoolAction attack;  // set by the code that starts an attack, not by input
  BoolAction dead;    // set directly, not by input
  BoolAction sitIn;
  BoolAction dancing;
  BoolAction emote;   // set directly, not by input
  float pitch = 0;
  float roll = 0;
  Vector2Action movement;
  Vector3Action knockback;  // set directly, not by input

  // Every bool action to its initial state, floats 0, vectors zero.
  void InitializeActions();
  // Clears Started and Canceled of every bool action (values and times kept); pitch,
  // roll, movement and knockback to zero.
  void Reset();
  // Reads every input-backed field from the handler, in field order; the others keep
  // their values. No handler: nothing changes.
  template <class InputHandler>
  void SetValues(InputHandler* handler) {
    if (!handler) return;
    jump.value = handler->GetBool(kJump);
    run.value = handler->GetBool(kRun);
    interact.value = handler->GetBool(kInteract);
    jetPack.value = handler->GetBool(kJetPack);
    dash.value = handler->GetBool(kDash);
    crouch.value = handler->GetBool(kCrouch);
    sitIn.value = handler->GetBool(kSitIn);
    dancing.value = handler->GetBool(kDancing);
    pitch = handler->GetFloat(kPitch);
    roll = handler->GetFloat(kRoll);
    movement.value = handler->GetVector2(kMovement);
  }
  // Copies every value from another record; the bool actions' flags and times stay.
  void SetValues(const CharacterActions& other);
  // Advances each bool action by dt, in field order.
  void Update(float dt);
};

}  // namespace hv
