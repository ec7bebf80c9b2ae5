#pragma once
// TelopPresenter: feeds its TelopView the captions published on TelopService, with
// their title and message localised at the moment they arrive.
//
//   object->AddComponent<hv::TelopPresenter>()->Construct(stream, texts, view);

#include "Core/Services/Shared/TelopService.h"
#include "Core/Services/Widgets/TelopView.h"

#include "Base/AppService.h"
#include "Localize/ILocalizationService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TelopPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<TelopStream>, AppService<ILocalizationService>, TelopView)
  void Construct(TelopStream* stream, ILocalizationService* texts, TelopView* view) {
    stream_ = stream;
    texts_ = texts;
    view_ = view;
  }

  // The caption `data` stands for, in the player's language.
  static TelopCaption Localize(ILocalizationService& texts, const TelopData& data);

 protected:
  void OnStart() override;

 private:
  TelopStream* stream_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  engine::Ref<TelopView> view_;
};

}  // namespace hv
