#pragma once
// CubeCustomizeModel: when the cube customisation's transform handle may show: the
// skin tab shown (IsItemTab) and a voxel of the worn character chosen (IsEquip). One
// per cube-customise scope; it starts with the skin tab shown.

#include "Core/UI/Customize/ItemCustomizeModel.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <cstdint>

namespace hv {

class CubeCustomizeModel {
 public:
  using Dependencies = engine::Deps<>;
  using Flag = hv::ItemTransformHandleActivateFlag;

  engine::ReadOnlyReactiveProperty<Flag> ItemTransformHandleActivateFlag() const { return flag_.AsReadOnly(); }
  void AddFlag(Flag value) {
    flag_.SetValue(static_cast<Flag>(static_cast<int32_t>(flag_.Value()) | static_cast<int32_t>(value)));
  }
  void RemoveFlag(Flag value) {
    flag_.SetValue(static_cast<Flag>(static_cast<int32_t>(flag_.Value()) & ~static_cast<int32_t>(value)));
  }

 private:
  engine::ReactiveProperty<Flag> flag_{Flag::IsItemTab};
};

}  // namespace hv
