#pragma once
// FieldItemEffectGimmick: an ornament tied to the field item of the same number: it
// hides while that item is away and comes back with it (unless the item is switched
// off). The importer makes it a child of the node; at start it swaps places with the
// node, which becomes its visual object.

#include "Base/AppService.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>

namespace hv {

class GetItemHandler;

class FieldItemEffectGimmick : public engine::Behaviour, public IGimmick, public engine::Injectable {
 public:
  FieldItemEffectGimmick() = default;
  FieldItemEffectGimmick(const FieldItemEffectGimmick& other) : engine::Behaviour(other), number_(other.number_) {}
  HV_CLONEABLE(FieldItemEffectGimmick)

  HV_INJECT(GetItemHandler, AppService<FieldItemRepository>)
  void Construct(GetItemHandler* getItemHandler, FieldItemRepository* repository) {
    getItemHandler_ = getItemHandler;
    repository_ = repository;
  }

  engine::Transform& Owner() override { return transform(); }
  int32_t Number() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }
  void SetItemEffectObject(engine::SceneObject* object) { itemEffectObject_ = object; }
  engine::SceneObject* ItemEffectObject() const { return itemEffectObject_.Get(); }
  // Hiding always hides; showing needs the item of the same number switched on (an
  // effect whose number has no item stays hidden: it has nothing to follow).
  void SetActiveItemEffect(bool isActive);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> HideWhileAway();

  int32_t number_ = 0;
  engine::Ref<engine::SceneObject> itemEffectObject_;
  engine::Ref<GetItemHandler> getItemHandler_;
  FieldItemRepository* repository_ = nullptr;
};

}  // namespace hv
