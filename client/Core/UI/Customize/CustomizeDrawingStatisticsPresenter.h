#pragma once
// CustomizeDrawingStatisticsPresenter: refreshes the drawing statistics after every
// skin change, item equip and item removal of the local user's equipment. Injected by
// CustomizeLifetimeScope with the local avatar and the view. With an avatar root set in the template
// the view counts by that root's layout; without one it counts the local avatar's worn
// skin (after a skin change or a removal) or the item just put on. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/UI/Customize/CustomizeDrawingStatisticsView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CustomizeDrawingStatisticsPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  CustomizeDrawingStatisticsPresenter() = default;
  CustomizeDrawingStatisticsPresenter(const CustomizeDrawingStatisticsPresenter& other)
      : engine::Behaviour(other), customizeDrawingStatisticsView_(other.customizeDrawingStatisticsView_) {}
  HV_CLONEABLE(CustomizeDrawingStatisticsPresenter)

  HV_INJECT(AppService<AvatarRepository>, LocalPlayerCustomize, CustomizeDrawingStatisticsView)
  void Construct(AvatarRepository* avatars, LocalPlayerCustomize* localPlayerCustomize,
                 CustomizeDrawingStatisticsView* view);

 protected:
  void OnStart() override;

 private:
  AvatarRepository* avatars_ = nullptr;
  engine::Ref<CustomizeDrawingStatisticsView> customizeDrawingStatisticsView_;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
};

}  // namespace hv
