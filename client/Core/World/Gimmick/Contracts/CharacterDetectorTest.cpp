/*
 * Drives the contact events directly, without real physics contacts, and compares the recorded
 * hook names with the expected order. The tests cover the once-per-step rule across trigger and
 * solid contacts, its reset in a new step, the disabled state and the actor lookup through
 * parents.
 */
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives every hook overload its own name, so the list shows both which overload ran and in what
// order.
class RecordingDetector : public hv::CharacterDetector {
 public:
  std::vector<std::string> calls;

 protected:
  void ProcessEnterAction(hv::ICharacterActor&) override { calls.push_back("enter"); }
  void ProcessEnterAction(hv::ICharacterActor&, const engine::Collision&) override { calls.push_back("enter+hit"); }
  void ProcessEnterAction(hv::ICharacterActor&, engine::Collider&) override { calls.push_back("enter+collider"); }
  void ProcessStayAction(hv::ICharacterActor&) override { calls.push_back("stay"); }
  void ProcessStayAction(hv::ICharacterActor&, const engine::Collision&) override { calls.push_back("stay+hit"); }
  void ProcessExitAction(hv::ICharacterActor&) override { calls.push_back("exit"); }
  void ProcessExitAction(hv::ICharacterActor&, const engine::Collision&) override { calls.push_back("exit+hit"); }
};

// One empty collision serves all calls, since the recording hooks ignore its contents.
const engine::Collision& AnyCollision() {
  static const engine::Collision collision;
  return collision;
}

TEST(CharacterDetectorTest, EventsCallTheirHooksInOrderOncePerActorAndStep) {
  engine::testing::TestLoop loop;
  auto* detector = engine::SceneObject::Create("Gimmick")->AddComponent<RecordingDetector>();
  auto* a = hv::testing::FakeCharacterActor::Create("A");
  auto* b = hv::testing::FakeCharacterActor::Create("B");
  auto* feet = a->object().AddComponent<engine::BoxCollider>();

  detector->CharacterCollisionEnter(*a, AnyCollision());
  // Adds only "enter+collider", because the collision before it used up A's plain enter slot.
  detector->CharacterTriggerEnter(*a, feet);  // same step: enter already served
  // B has its own entry in the slot, so "enter" runs again; the null collider skips the collider
  // hook.
  detector->CharacterTriggerEnter(*b, nullptr);          // another actor; a 2D collider
  EXPECT_EQ(detector->calls, (std::vector<std::string>{"enter", "enter+hit", "enter+collider", "enter"}));

  detector->calls.clear();
  // Moves to a new step. Clearing the calls empties only the record, not the detector's served
  // lists.
  engine::testing::RunFrames(1);
  detector->CharacterCollisionStay(*a, AnyCollision());
  // Adds nothing, as the collision stay already served A's plain stay slot.
  detector->CharacterTriggerStay(*a);
  // Exit has slots of its own, so a stay in the same step does not hold it back.
  detector->CharacterCollisionExit(*a, AnyCollision());
  EXPECT_EQ(detector->calls, (std::vector<std::string>{"stay", "stay+hit", "exit", "exit+hit"}));

  detector->calls.clear();
  engine::testing::RunFrames(1);
  detector->CharacterTriggerStay(*a);
  EXPECT_EQ(detector->calls, (std::vector<std::string>{"stay"})) << "a new step serves the actor again";
}

TEST(CharacterDetectorTest, DisabledDetectorCallsNothingAndActorsAreFoundThroughParents) {
  engine::testing::TestLoop loop;
  auto* detector = engine::SceneObject::Create("Gimmick")->AddComponent<RecordingDetector>();
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  // The foot has no actor itself, so the lookup must climb to its parent.
  auto* foot = engine::SceneObject::Create("Foot", &actor->object());
  auto* stone = engine::SceneObject::Create("Stone");

  EXPECT_EQ(hv::CharacterDetector::FindActor(*foot), actor);
  EXPECT_EQ(hv::CharacterDetector::FindActor(*stone), nullptr);

  detector->SetEnabled(false);
  detector->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_TRUE(detector->calls.empty());
}

}  // namespace
