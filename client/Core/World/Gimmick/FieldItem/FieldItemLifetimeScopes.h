#pragma once
// The scopes of the field-item templates: each registers nothing of its own and, as a
// child of the area's scope, hands its template's component the area's GetItemHandler
// while a copy is made, so the component is constructed before it starts.

#include "Core/World/Gimmick/FieldItem/FieldItemEffectGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class FieldItemLifetimeScope : public engine::LifetimeScope {
 public:
  HV_CLONEABLE(FieldItemLifetimeScope)

 protected:
  void Configure(engine::ScopeBuilder& builder) override { builder.AddComponentFound<FieldItemGimmick>(); }
};

class FieldItemEffectLifetimeScope : public engine::LifetimeScope {
 public:
  HV_CLONEABLE(FieldItemEffectLifetimeScope)

 protected:
  void Configure(engine::ScopeBuilder& builder) override { builder.AddComponentFound<FieldItemEffectGimmick>(); }
};

}  // namespace hv
