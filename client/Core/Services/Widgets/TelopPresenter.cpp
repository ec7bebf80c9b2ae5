#include "Core/Services/Widgets/TelopPresenter.h"

#include "Base/ServiceLocator.h"
#include "Localize/ILocalizationService.h"

namespace hv {

TelopCaption TelopPresenter::Localize(const TelopData& data) {
  auto* texts = ServiceLocator::Get<ILocalizationService>();
  return {texts->GetLocalizedValue(data.TitleKey), texts->GetLocalizedValue(data.MessageKey), data.OnClicked};
}

void TelopPresenter::OnStart() {
  TelopService::OnTelop()
      .Subscribe([this](const TelopData& data) {
        if (auto* view = view_.Get()) view->Show(Localize(data));
      })
      .AddTo(this);
}

}  // namespace hv
