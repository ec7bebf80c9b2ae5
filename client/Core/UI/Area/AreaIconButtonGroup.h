#pragma once
// AreaIconButtonGroup: the area scene's one channel for area-change requests. Area
// icons, the home dialog and other features of the scene publish an address; the
// scene's presenter carries the change out.
//
//   group->OnClickLoadAreaButton(hv::Address("novim-skyland", ""));
//   group->OnClickLoadAreaButtonObservable().Subscribe([this](const hv::Address& a) { Go(a); }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Address/Address.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

namespace hv {

class AreaIconButtonGroup : public engine::Behaviour {
 public:
  AreaIconButtonGroup() = default;
  AreaIconButtonGroup(const AreaIconButtonGroup& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(AreaIconButtonGroup)

  void OnClickLoadAreaButton(const Address& address) { onClickLoadAreaButton_.OnNext(address); }
  engine::Observable<Address> OnClickLoadAreaButtonObservable() const { return onClickLoadAreaButton_.AsObservable(); }

 private:
  engine::Subject<Address> onClickLoadAreaButton_;
};

}  // namespace hv
