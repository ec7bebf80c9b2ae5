#include "Core/Presenters/Emote/EmoteRowCellPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/Emote/EmoteResourceService.h"
#include "Localize/LanguageService.h"

#include <string>

namespace hv {

void EmoteRowCellPresenter::OnStart() {
  auto* view = object().GetComponent<EmoteRowCellView>();
  auto* model = object().GetComponent<EmoteRowCellModel>();
  if (!view || !model) return;
  view->OnEmoteButtonClickedListener = [this] { OnEmoteButtonClicked(); };
  engine::Ref<EmoteRowCellView> viewRef(view);
  model->OnUpdateEmoteId()
      .Subscribe([viewRef](const std::string& id) {
        if (viewRef) viewRef->OnUpdateEmoteId(id);
      })
      .AddTo(this);
  model->OnUpdateEmoteName()
      .Subscribe([this, viewRef](const std::string& name) {
        if (!viewRef) return;
        viewRef->OnUpdateEmoteName(name);
        // A row without a name (an emote of the skin the user does not own) would keep
        // the recycled row's label: it shows the emote's own display name instead.
        if (name.empty()) ShowDisplayNameAsync().Forget();
      })
      .AddTo(this);
}

engine::Task<void> EmoteRowCellPresenter::ShowDisplayNameAsync() {
  auto* model = object().GetComponent<EmoteRowCellModel>();
  if (!model || model->EmoteId().empty()) co_return;
  const std::string id = model->EmoteId();
  auto loading = ServiceLocator::Get<EmoteResourceService>()->DownloadDisplayNameAsync(id);
  const Name name = co_await loading;
  // The row may show another emote by now.
  if (model->EmoteId() != id || !model->EmoteName().empty()) co_return;
  const bool japanese = ServiceLocator::Get<LanguageService>()->GetLanguage() == LanguageType::JAPANESE;
  if (auto* view = object().GetComponent<EmoteRowCellView>()) {
    view->OnUpdateEmoteName(japanese && !name.ja.empty() ? name.ja : name.en);
  }
}

void EmoteRowCellPresenter::OnEmoteButtonClicked() {
  auto* model = object().GetComponent<EmoteRowCellModel>();
  auto* controller = emoteController_.Get();
  if (model && controller) controller->Play(model->EmoteId(), false);
}

}  // namespace hv
