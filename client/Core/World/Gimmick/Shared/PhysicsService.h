#pragma once
// PhysicsService: who decides the world's gravity. Requesters store a magnitude under
// their priority; the lowest priority number present wins, 9.81 when none is. A request
// within 0.1 of 9.81 withdraws; ForceSetDefaultGravity is how a requester insists on
// the default over a higher number. The local character's movement reads Gravity.
//
//   auto* physics = hv::ServiceLocator::Get<hv::PhysicsService>();
//   physics->SetGravity(1.62f, hv::PhysicsService::PriorityType::AvatarItem);
//   physics->Gravity().Subscribe([](float g) { ... });
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/ReactiveProperty.h"

#include <cstdint>
#include <map>

namespace hv {

class PhysicsService : public Service<PhysicsService> {
 public:
  static constexpr float kDefaultGravity = 9.81f;
  enum class PriorityType : int32_t { Admin = 0, KunaiGame = 1, AvatarItem = 2 };

  engine::ReadOnlyReactiveProperty<float> Gravity() const { return gravity_.AsReadOnly(); }
  void SetGravity(float gravity, PriorityType priority);
  void ResetGravity(PriorityType priority);
  void ForceSetDefaultGravity(PriorityType priority);
  void ApplyGravity();

 private:
  std::map<PriorityType, float> gravityOrder_;
  engine::ReactiveProperty<float> gravity_{kDefaultGravity};
};

}  // namespace hv
