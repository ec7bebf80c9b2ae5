/*
 * Runs a scripted character for 180 steps and prints its state after each one. It asserts nothing,
 * so the trace has to be read or compared by hand.
 */
#include "Core/Service/Player/Character/CharacterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using engine::Vector3;

TEST(NormalMovementProbe, Trace) {
  hv::testing::CharacterWorld world;
  auto c = world.MakeCharacter("Player");
  c.script->script = [&](int step) {
    c.script->movement = step <= 25 ? engine::Vector2{0, 1} : engine::Vector2{1, 0};
    // Jump is held for steps 36 to 55 and again for 61 to 89; the gap makes the second hold a
    // separate press.
    c.script->jump = (step >= 36 && step < 56) || (step >= 61 && step < 90);
    c.script->crouch = step >= 120 && step < 150;
    // Comes last to override the direction chosen above.
    if (step >= 150) c.script->movement = {};
  };
  for (int i = 0; i < 180; ++i) {
    world.Steps(1);
    auto p = c.Position();
    auto v = c.actor->velocity();
    std::printf("%3d p=(%.5f %.5f %.5f) v=(%.5f %.5f %.5f) g=%d h=%.3f yaw=%.3f jl=%d\n", c.script->step, p.x, p.y, p.z,
                v.x, v.y, v.z, (int)c.actor->groundState(), c.actor->bodySize().y,
                c.object->transform().rotation().eulerDegrees().y, c.walk->notGroundedJumpsLeft());
  }
}

}  // namespace
