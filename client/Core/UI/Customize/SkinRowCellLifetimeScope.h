#pragma once
// SkinRowCellLifetimeScope: on one slot of a skin tab's row; hands the slot's
// presenter its model and view and the local avatar from the customise dialog's scope
// above it. Copies of a row template build their own when the list makes them. Main
// thread only.

#include "Core/UI/Customize/SkinRowCellPresenter.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class SkinRowCellLifetimeScope : public engine::LifetimeScope {
 public:
  SkinRowCellLifetimeScope() = default;
  SkinRowCellLifetimeScope(const SkinRowCellLifetimeScope& other) : engine::LifetimeScope(other) {}
  HV_CLONEABLE(SkinRowCellLifetimeScope)

 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<SkinRowCellModel>();
    builder.AddComponentFound<SkinRowCellView>();
    builder.AddComponentFound<SkinRowCellPresenter>();
  }
};

}  // namespace hv
