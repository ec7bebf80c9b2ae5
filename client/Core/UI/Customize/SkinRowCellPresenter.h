#pragma once
// SkinRowCellPresenter: one slot of the skin tab. It shows its model on its view and
// puts the slot's skin on at a tap through the local avatar's LocalPlayerCustomize,
// which wears, saves and announces it. A skin the user owns but may not use is shown
// marked and cannot be put on. Injected by the slot's SkinRowCellLifetimeScope with the
// model and view of the slot's own object. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/Customize/SkinCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class SkinRowCellPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  SkinRowCellPresenter() = default;
  SkinRowCellPresenter(const SkinRowCellPresenter& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SkinRowCellPresenter)

  HV_INJECT(AppService<AVPlayerService>, LocalPlayerCustomize, SkinRowCellModel, SkinRowCellView)
  void Construct(AVPlayerService* av, LocalPlayerCustomize* localPlayerCustomize, SkinRowCellModel* model,
                 SkinRowCellView* view) {
    av_ = av;
    localPlayerCustomize_ = localPlayerCustomize;
    skinRowCellModel_ = model;
    skinRowCellView_ = view;
  }

  engine::Task<void> OnChooseSkin();

 protected:
  void OnStart() override;

 private:
  AVPlayerService* av_ = nullptr;
  engine::Ref<SkinRowCellModel> skinRowCellModel_;
  engine::Ref<SkinRowCellView> skinRowCellView_;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
};

}  // namespace hv
