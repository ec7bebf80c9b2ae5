#pragma once
// Test support for gimmicks: a character actor on a plain scene object that records
// what gimmicks do to it, and a stand-in for a contact. Header only.
//
//   auto* actor = hv::testing::FakeCharacterActor::Create("Player");
//   gimmick->CharacterTriggerEnter(*actor, nullptr);
//   EXPECT_EQ(actor->notGroundedSteps, 3);

#include "Core/Gimmick/Contracts/ICharacterActor.h"

#include "engine/Core/Exception.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneObject.h"

#include <string>
#include <vector>

namespace hv::testing {

class FakeCharacterActor : public engine::Behaviour, public ICharacterActor {
 public:
  static FakeCharacterActor* Create(std::string name, engine::SceneObject* parent = nullptr) {
    auto* obj = engine::SceneObject::Create(std::move(name), parent);
    obj->AddComponent<engine::RigidBody>();
    return obj->AddComponent<FakeCharacterActor>();
  }

  engine::SceneObject& ActorObject() override { return object(); }
  engine::Vector3 WorldCenter() const override { return transform().position() + centerOffset; }
  engine::Vector3 Velocity() const override { return velocity; }
  void SetVelocity(engine::Vector3 v) override { velocity = v; }
  bool IsGrounded() const override { return grounded; }
  void ForceNotGrounded(int steps) override { notGroundedSteps = steps; }
  void Teleport(engine::Vector3 position, engine::Quaternion rotation) override {
    if (failTeleport) throw engine::InvalidOperationException("teleport refused");
    transform().SetPositionAndRotation(position, rotation);
    ++teleports;
  }
  engine::RigidBody* Body() override { return GetComponent<engine::RigidBody>(); }

  engine::Vector3 centerOffset;
  engine::Vector3 velocity;
  bool grounded = true;
  int notGroundedSteps = 0;
  int teleports = 0;
  bool failTeleport = false;
};

}  // namespace hv::testing
