#include "Core/UI/Fade/FadePresenter.h"

#include "Base/ServiceLocator.h"

namespace hv {

void FadePresenter::OnStart() {
  auto* view = view_.Get();
  if (!view) return;
  auto* fades = fades_;
  view->onFadingChanged
      .AddListener([](bool fading) {
        // None after shutdown: nobody is left waiting on the flag.
        if (auto* manager = ServiceLocator::TryGet<FadeManager>()) manager->SetFading(fading);
      })
      .AddTo(this);
  fades->OnFadeChanged()
      .Subscribe([this](const FadeRequest& request) {
        if (auto* shown = view_.Get()) shown->PlayFade(request);
      })
      .AddTo(this);
}

void FadePresenter::OnDestroy() {
  // Going before a view that is mid-fade must not leave every caller waiting on the flag.
  if (auto* view = view_.Get(); view && view->IsFading()) {
    if (auto* manager = ServiceLocator::TryGet<FadeManager>()) manager->SetFading(false);  // none after shutdown
  }
}

}  // namespace hv
