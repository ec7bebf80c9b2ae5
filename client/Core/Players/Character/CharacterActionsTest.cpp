#include "Core/Players/Character/CharacterActions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using hv::BoolAction;
using hv::CharacterActions;

TEST(CharacterActionsTest, ABoolActionTracksItsStartsCancelsAndPeriods) {
  BoolAction b;
  EXPECT_TRUE(std::isinf(b.StartedElapsedTime));
  EXPECT_TRUE(std::isinf(b.CanceledElapsedTime));
  struct Step {
    bool value;
    bool reset;  // the brain's reset after a physics step, before this advance
    bool started, canceled;
    float startedElapsed, canceledElapsed, active, inactive, lastActive, lastInactive;
  };
  // In the fourth row the reset drops Started while the value stays on, so the elapsed time grows
  // from 0 to 0.5 and the active time reaches 1.5. The fifth row turns the value off: that 1.5
  // becomes the last active period and the cancel time is 0.
  const float inf = INFINITY;
  // dt 0.5 each; off for one step, on for three, off again.
  const Step steps[] = {
      {false, false, false, false, inf, inf, 0, 0.5f, 0, 0},
      {true, true, true, false, 0, inf, 0.5f, 0, 0, 0.5f},
      {true, false, true, false, 0, inf, 1.0f, 0, 0, 0.5f},  // not reset: Started holds
      {true, true, false, false, 0.5f, inf, 1.5f, 0, 0, 0.5f},
      {false, true, false, true, 1.0f, 0, 0, 0.5f, 1.5f, 0},
      {false, true, false, false, 1.5f, 0.5f, 0, 1.0f, 1.5f, 0},
  };
  int i = 0;
  for (const Step& s : steps) {
    // The reset has to come before the advance; after it, the flags would be gone before they are
    // checked.
    if (s.reset) b.Reset();
    b.value = s.value;
    b.Update(0.5f);
    // Names the failing row, since the same checks run for each step.
    SCOPED_TRACE("step " + std::to_string(i++));
    EXPECT_EQ(b.Started, s.started);
    EXPECT_EQ(b.Canceled, s.canceled);
    EXPECT_FLOAT_EQ(b.StartedElapsedTime, s.startedElapsed);
    EXPECT_FLOAT_EQ(b.CanceledElapsedTime, s.canceledElapsed);
    EXPECT_FLOAT_EQ(b.ActiveTime, s.active);
    EXPECT_FLOAT_EQ(b.InactiveTime, s.inactive);
    EXPECT_FLOAT_EQ(b.LastActiveTime, s.lastActive);
    EXPECT_FLOAT_EQ(b.LastInactiveTime, s.lastInactive);
  }
}

// SetValues is a template, so these three getters are enough and no base class is needed. An
// unknown name reads as false or zero, so a changed action name shows up as a failed check.
struct TableInput {
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  std::map<std::string, engine::Vector2> vectors;
  bool GetBool(const std::string& name) const { return bools.count(name) ? bools.at(name) : false; }
  float GetFloat(const std::string& name) const { return floats.count(name) ? floats.at(name) : 0.f; }
  engine::Vector2 GetVector2(const std::string& name) const {
    return vectors.count(name) ? vectors.at(name) : engine::Vector2();
  }
};

TEST(CharacterActionsTest, InputFillsOnlyTheInputBackedActionsByName) {
  CharacterActions a;
  a.InitializeActions();
  // Attack and knockback get values beforehand, so the checks below can tell that input left them
  // alone.
  a.attack.value = true;
  a.knockback.value = {0, 0, 3};
  TableInput input;
  input.bools = {{"Jump", true}, {"Jet Pack", true}, {"SitIn", true}, {"Dancing", true}, {"Crouch", false}};
  input.floats = {{"Pitch", 0.25f}, {"Roll", -1}};
  input.vectors = {{"Movement", {0.5f, -1}}};
  a.SetValues(&input);
  EXPECT_TRUE(a.jump.value);
  EXPECT_TRUE(a.jetPack.value);
  EXPECT_TRUE(a.sitIn.value);
  EXPECT_TRUE(a.dancing.value);
  // Run is not in the table, so this is the getter's default.
  EXPECT_FALSE(a.run.value);
  EXPECT_FLOAT_EQ(a.pitch, 0.25f);
  EXPECT_FLOAT_EQ(a.roll, -1.f);
  EXPECT_FLOAT_EQ(a.movement.value.y, -1.f);
  EXPECT_TRUE(a.attack.value) << "not read from input";
  EXPECT_FLOAT_EQ(a.knockback.value.z, 3.f);

  const CharacterActions before = a;
  // The cast is needed because the handler type cannot be deduced from a bare nullptr.
  a.SetValues(static_cast<TableInput*>(nullptr));
  EXPECT_EQ(a.jump.value, before.jump.value);
  EXPECT_FLOAT_EQ(a.movement.value.x, before.movement.value.x);
}

TEST(CharacterActionsTest, ResetClearsFlagsAndVectorsAndCopyingKeepsTheFlags) {
  CharacterActions a;
  a.jump.value = true;
  a.movement.value = {1, 0};
  a.pitch = 2;
  a.Update(0.1f);
  // An assertion that stops the test: if Started was never raised, finding it false after Reset
  // would prove nothing.
  ASSERT_TRUE(a.jump.Started);
  a.Reset();
  EXPECT_FALSE(a.jump.Started);
  // The value outlives Reset, so a button still held does not count as a new start at the next
  // Update.
  EXPECT_TRUE(a.jump.value);
  EXPECT_FLOAT_EQ(a.jump.ActiveTime, 0.1f) << "times are kept";
  EXPECT_FALSE(a.movement.Detected());
  EXPECT_EQ(a.pitch, 0.f);

  CharacterActions b;
  // The flags are set by hand, one on each side, to show that copying neither brings over the
  // source's Started nor clears the target's Canceled.
  b.dead.Canceled = true;
  CharacterActions source;
  source.dead.value = true;
  source.dead.Started = true;
  source.movement.value = {0, 1};
  b.SetValues(source);
  EXPECT_TRUE(b.dead.value);
  EXPECT_FALSE(b.dead.Started) << "only values are copied";
  EXPECT_TRUE(b.dead.Canceled);
  EXPECT_TRUE(b.movement.Up());
}

TEST(CharacterActionsTest, AVectorIsDetectedFromASquaredLengthOf1e10) {
  struct Case {
    engine::Vector2 v;
    bool detected;
  };
  // The limit applies to the squared length: 0.000001 squares to 1e-12 and falls below 1e-10,
  // while 0.0001 squares to 1e-8 and passes.
  for (const Case& c : {Case{{0.000001f, 0}, false}, Case{{0.0001f, 0}, true}, Case{{0, 0}, false},
                        Case{{0, -0.5f}, true}}) {
    hv::Vector2Action a{c.v};
    EXPECT_EQ(a.Detected(), c.detected) << c.v.x << "," << c.v.y;
  }
  // A negative z is still detected, because squaring drops the sign; Back and Front then read it
  // from the component itself.
  hv::Vector3Action k{{0, 0, -0.0001f}};
  EXPECT_TRUE(k.Detected());
  EXPECT_TRUE(k.Back());
  EXPECT_FALSE(k.Front());
}

}  // namespace
