/*
 * Keeps a row's view in step with its model through subscriptions made at start. A new id clears
 * the picture and loads the thumbnail; a new name is shown as it is and then replaced by the
 * display name once that has loaded, as happens again on a language change. Rows are recycled
 * while loads run, so each load remembers its id and drops its result if the model has moved on.
 */
#include "Core/UI/Emote/EmoteRowCellPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Localize/LanguageService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <string>

namespace hv {

// Construct has to come first: without a view or model nothing is subscribed and the row stays
// idle.
void EmoteRowCellPresenter::OnStart() {
  auto* view = view_.Get();
  auto* model = model_.Get();
  if (!view || !model) return;
  view->OnEmoteButtonClickedListener = [this] { OnEmoteButtonClicked(); };
  model->OnUpdateEmoteId()
      .Subscribe([this](const std::string& id) {
        auto* v = view_.Get();
        if (!v) return;
        v->OnUpdateEmoteId(id);
        // A recycled row drops the picture of the emote it showed before.
        v->OnUpdateThumbnail(nullptr);
        ShowThumbnailAsync().Forget();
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
  // The model is fetched and compared again after each wait, since the row may have been destroyed
  // or reused meanwhile.
  const bool known = co_await asking;
  model = model_.Get();
  if (!model || model->EmoteId() != id || (!known && !model->EmoteName().empty())) co_return;
  auto loading = resources_->DownloadDisplayNameAsync(id);
  const Name name = co_await loading;
  // The row may show another emote by now.
  model = model_.Get();
  if (!model || model->EmoteId() != id) co_return;
  // The last announced language wins over the service's current one. Japanese with an empty ja
  // text falls back to en, as does every other language.
  const bool japanese = shownLanguage_.value_or(language_->GetLanguage()) == LanguageType::JAPANESE;
  if (auto* view = view_.Get()) {
    view->OnUpdateEmoteName(japanese && !name.ja.empty() ? name.ja : name.en);
  }
}

engine::Task<void> EmoteRowCellPresenter::ShowThumbnailAsync() {
  auto* model = model_.Get();
  if (!model || model->EmoteId().empty() || !resources_) co_return;
  const std::string id = model->EmoteId();
  std::shared_ptr<engine::Sprite> sprite;
  // A row without its picture still names and plays its emote.
  try {
    // The token ends the download with the row; that cancellation is passed on, while other
    // failures are only logged.
    auto loading = resources_->DownloadThumbnailAsync(id, DestroyToken());
    sprite = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("emote list: no thumbnail of {}: {}", id, e.what());
    co_return;
  }
  model = model_.Get();
  if (!model || model->EmoteId() != id) co_return;
  if (auto* view = view_.Get()) view->OnUpdateThumbnail(std::move(sprite));
}

// Reads the id at the tap, so a recycled row plays the emote it holds now.
void EmoteRowCellPresenter::OnEmoteButtonClicked() {
  auto* model = model_.Get();
  auto* controller = emoteController_.Get();
  if (model && controller) controller->Play(model->EmoteId(), false);
}

}  // namespace hv
