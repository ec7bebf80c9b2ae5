/*
 * Advances, clears and copies a character's action record. A bool action finds its starts and
 * cancels by comparing its value with that of the previous Update, and the flags then hold until
 * Reset. Values must therefore be set before Update, and the flags read before Reset.
 */
#include "Core/Players/Character/CharacterActions.h"

#include <initializer_list>

namespace hv {

void BoolAction::Update(float dt) {
  if (!PreviousValue) {
    Started = Started || value;
  } else {
    Canceled = Canceled || !value;
  }
  // Infinity plus dt stays infinity, so an action that never started keeps that mark. While
  // Started holds, the time is put back to 0 below.
  StartedElapsedTime += dt;
  CanceledElapsedTime += dt;
  if (Started) {
    StartedElapsedTime = 0;
    // Only the first update of a held flag records the period. A second one would overwrite it
    // with the InactiveTime that the code below has already cleared, turning 0.5 into 0.
    if (!PreviousStarted) {
      LastActiveTime = 0;
      LastInactiveTime = InactiveTime;
    }
  }
  if (Canceled) {
    CanceledElapsedTime = 0;
    if (!PreviousCanceled) {
      LastInactiveTime = 0;
      LastActiveTime = ActiveTime;
    }
  }
  if (value) {
    InactiveTime = 0;
    ActiveTime += dt;
  } else {
    ActiveTime = 0;
    InactiveTime += dt;
  }
  PreviousValue = value;
  PreviousStarted = Started;
  PreviousCanceled = Canceled;
}

namespace {
template <class Fn>
void ForEachBool(CharacterActions& a, Fn&& fn) {
  // Initialize, Reset and Update all walk this list, but SetValues names its fields itself; a new
  // bool action has to be added in both places.
  for (BoolAction* b : {&a.jump, &a.run, &a.interact, &a.jetPack, &a.dash, &a.crouch, &a.attack, &a.dead, &a.sitIn,
                        &a.dancing, &a.emote}) {
    fn(*b);
  }
}
}  // namespace

void CharacterActions::InitializeActions() {
  ForEachBool(*this, [](BoolAction& b) { b.Initialize(); });
  pitch = 0;
  roll = 0;
  movement.Reset();
  knockback.Reset();
}

void CharacterActions::Reset() {
  ForEachBool(*this, [](BoolAction& b) { b.Reset(); });
  pitch = 0;
  roll = 0;
  movement.Reset();
  knockback.Reset();
}

void CharacterActions::SetValues(const CharacterActions& other) {
  jump.value = other.jump.value;
  run.value = other.run.value;
  interact.value = other.interact.value;
  jetPack.value = other.jetPack.value;
  dash.value = other.dash.value;
  crouch.value = other.crouch.value;
  attack.value = other.attack.value;
  dead.value = other.dead.value;
  sitIn.value = other.sitIn.value;
  dancing.value = other.dancing.value;
  emote.value = other.emote.value;
  pitch = other.pitch;
  roll = other.roll;
  movement = other.movement;
  knockback = other.knockback;
}

void CharacterActions::Update(float dt) {
  ForEachBool(*this, [dt](BoolAction& b) { b.Update(dt); });
}

}  // namespace hv
