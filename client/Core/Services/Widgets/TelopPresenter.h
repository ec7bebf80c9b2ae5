#pragma once
// TelopPresenter: feeds its TelopView the captions published on TelopService, with
// their title and message localised at the moment they arrive.
//
//   object->AddComponent<hv::TelopPresenter>()->Construct(view);

#include "Core/Services/Shared/TelopService.h"
#include "Core/Services/Widgets/TelopView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TelopPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(TelopView)
  void Construct(TelopView* view) { view_ = view; }

  // The caption `data` stands for, in the player's language.
  static TelopCaption Localize(const TelopData& data);

 protected:
  void OnStart() override;

 private:
  engine::Ref<TelopView> view_;
};

}  // namespace hv
