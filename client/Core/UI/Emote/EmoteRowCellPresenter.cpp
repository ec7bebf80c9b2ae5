#include "Core/UI/Emote/EmoteRowCellPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Localize/LanguageService.h"

#include <string>

namespace hv {

void EmoteRowCellPresenter::OnStart() {
  auto* view = view_.Get();
  auto* model = model_.Get();
  if (!view || !model) return;
  view->OnEmoteButtonClickedListener = [this] { OnEmoteButtonClicked(); };
  model->OnUpdateEmoteId()
      .Subscribe([this](const std::string& id) {
        if (auto* v = view_.Get()) v->OnUpdateEmoteId(id);
      })
      .AddTo(this);
  model->OnUpdateEmoteName()
      .Subscribe([this](const std::string& name) {
        auto* v = view_.Get();
        if (!v) return;
        v->OnUpdateEmoteName(name);
        ShowDisplayNameAsync().Forget();
      })
      .AddTo(this);
  if (localization_ != nullptr) {
    localization_->OnLanguageChanged()
        .Subscribe([this](LanguageType language) {
          shownLanguage_ = language;
          ShowDisplayNameAsync().Forget();
        })
        .AddTo(this);
  }
}

engine::Task<void> EmoteRowCellPresenter::ShowDisplayNameAsync() {
  auto* model = model_.Get();
  if (!model || model->EmoteId().empty()) co_return;
  const std::string id = model->EmoteId();
  // An emote the resources do not know keeps the list's name (theirs would be a
  // not-found text), unless the row has none at all.
  auto asking = resources_->IsExistsAsync(id);
  const bool known = co_await asking;
  model = model_.Get();
  if (!model || model->EmoteId() != id || (!known && !model->EmoteName().empty())) co_return;
  auto loading = resources_->DownloadDisplayNameAsync(id);
  const Name name = co_await loading;
  // The row may show another emote by now.
  model = model_.Get();
  if (!model || model->EmoteId() != id) co_return;
  const bool japanese = shownLanguage_.value_or(language_->GetLanguage()) == LanguageType::JAPANESE;
  if (auto* view = view_.Get()) {
    view->OnUpdateEmoteName(japanese && !name.ja.empty() ? name.ja : name.en);
  }
}

void EmoteRowCellPresenter::OnEmoteButtonClicked() {
  auto* model = model_.Get();
  auto* controller = emoteController_.Get();
  if (model && controller) controller->Play(model->EmoteId(), false);
}

}  // namespace hv
