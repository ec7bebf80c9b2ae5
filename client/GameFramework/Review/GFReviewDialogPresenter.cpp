#include "GameFramework/Review/GFReviewDialogPresenter.h"

#include "GameFramework/Review/GFReviewDialog.h"

#include "View/UI/DialogService.h"

#include "Base/ServiceLocator.h"

#include <utility>

namespace hv {

engine::Task<bool> GFReviewDialogPresenter::ShowReviewDialogAsync(std::shared_ptr<GFAppIconTextureLoader> iconLoader) {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<GFReviewDialog>(nullptr, {});
  GFReviewDialog* dialog = co_await load;
  if (!dialog) co_return false;

  // The first answer wins: OK publishes before it closes, so a review reads as true.
  engine::TaskCompletionSource<bool> answer;
  dialog->OnReviewClickedAsObservable().Subscribe([answer](engine::Unit) mutable { answer.TrySetResult(true); }).AddTo(dialog);
  dialog->OnClosedAsObservable().Subscribe([answer](Dialog*) mutable { answer.TrySetResult(false); }).AddTo(dialog);
  // Publishes once, at the dialog's destruction, and ends there.
  dialog->OnDestroyAsObservable().Subscribe([answer](engine::Unit) mutable { answer.TrySetResult(false); });

  if (iconLoader) {
    dialog->AssetsLoader = iconLoader;
    dialog->OnAssetsLoadedAsObservable()
        .Subscribe([self = engine::Ref<GFReviewDialog>(dialog), iconLoader](engine::Unit) {
          if (self) self->ApplyTexture(iconLoader->IconTexture());
        })
        .AddTo(dialog);
  }
  dialog->Show();
  auto answered = answer.GetTask();
  co_return co_await answered;
}

}  // namespace hv
