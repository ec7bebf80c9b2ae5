#pragma once
// Test support for gimmicks: a character actor on a plain scene object that records
// what gimmicks do to it, a stand-in for a contact, and the injection the importer's
// scope gives a gimmick it makes. Header only; main thread only.
//
//   auto* actor = hv::testing::FakeCharacterActor::Create("Player");
//   auto* pad = hv::testing::Injected(obj->AddComponent<hv::BounceGimmick>());
//   pad->CharacterTriggerEnter(*actor, nullptr);
//   EXPECT_EQ(actor->notGroundedSteps, 3);
//   importerObject->AddComponent<hv::testing::ImporterTestScope<hv::GimmickImporter>>();   // after the importer

#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/World/Gimmick/GimmickImporter.h"

#include "engine/Core/Exception.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneObject.h"

#include <string>
#include <vector>

namespace hv::testing {

// Hands an injectable component what it declares from a bare scope, as the importer's
// scope does for the gimmicks it makes: the app-wide services the test registered.
template <class C>
C* Injected(C* component) {
  auto* holder = engine::SceneObject::Create("InjectingScope");
  component->InjectFrom(*holder->AddComponent<engine::LifetimeScope>());
  engine::DestroyNow(holder);
  return component;
}

// The area's importer scope reduced to the given importers: added after them (on their
// object), it injects them, and through them the gimmicks they make.
template <class... Importers>
class ImporterTestScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& b) override { (b.AddComponentFound<Importers>(), ...); }
};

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

// The local character's input driver as a warp sees it: its enabled flag.
class FakeCharacterBrain : public engine::Behaviour, public ILocalCharacterBrain {
 public:
  void SetBrainEnabled(bool enabled) override { SetEnabled(enabled); }
  bool IsInputEnabled() const { return enabled(); }
};

// The local character's emote control as the gimmicks see it: the current emote and
// how many were started.
class FakeEmotePlayer : public engine::Behaviour, public IEmotePlayer {
 public:
  const std::string& CurrentEmoteId() const override { return current; }
  bool Play(const std::string& emoteId, bool /*ignoreCoolTime*/) override {
    current = emoteId;
    ++plays;
    return true;
  }
  void Stop() { current.clear(); }

  std::string current;
  int plays = 0;
};

// The local character's state controller with a sit state, as a chair sees them.
class FakeSittingCharacter : public engine::Behaviour, public ISittingCharacter, public ISitInChairState {
 public:
  ISitInChairState* SitState() const override { return const_cast<FakeSittingCharacter*>(this); }
  bool CanSit() const override { return canSit; }
  void SetAnimationType(AnimationType type) override { animationType = type; }
  void SetCanSit(bool value, engine::Component* chairGimmick) override {
    canSit = value;
    chair_ = engine::Ref<engine::Component>(chairGimmick);
  }
  engine::Component* Chair() const { return chair_.Get(); }

  AnimationType animationType = AnimationType::SitChair;
  bool canSit = false;

 private:
  engine::Ref<engine::Component> chair_;
};

}  // namespace hv::testing
