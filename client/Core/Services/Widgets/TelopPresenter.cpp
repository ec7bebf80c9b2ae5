/*
 * Turns each published telop into a localised caption and passes it to the view, for as long as
 * this component lives.
 */
#include "Core/Services/Widgets/TelopPresenter.h"


namespace hv {

TelopCaption TelopPresenter::Localize(ILocalizationService& texts, const TelopData& data) {
  return {texts.GetLocalizedValue(data.TitleKey), texts.GetLocalizedValue(data.MessageKey), data.OnClicked};
}

void TelopPresenter::OnStart() {
  TelopService::OnTelop(*stream_)
      .Subscribe([this](const TelopData& data) {
        // A telop that arrives once the view is gone is dropped.
        if (auto* view = view_.Get()) view->Show(Localize(*texts_, data));
      })
      .AddTo(this);
}

}  // namespace hv
