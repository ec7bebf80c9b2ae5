/*
 * Builds the icon button with its toast and loading templates, then runs a picture edit as a chain
 * of coroutines. A tap goes through OnSelectedButton to EditAsync, which awaits
 * UploadProfileIconImageAsync to pick, load and show the picture. SaveAsync starts later, from the
 * crop dialog's save button, outside that chain. Edits share cts_, whose identity tells which edit
 * is current, and the profile dialog's outside-touch flag, which is off from the tap until a
 * failed edit or the crop dialog's close restores it. Services must be injected before OnStart,
 * which makes the model that a save uses.
 */
#include "Core/UI/Profile/ProfileIconImageEditPresenter.h"

#include "Core/Services/Function/LockFunctionService.h"
#include "Core/World/Media/MediaLibraryService.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"


#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <exception>
#include <utility>

namespace hv {

namespace {

// The template is switched off, so it shows nothing itself. Neither the image nor the label is a
// raycast target, so a toast takes no touches.
ToastView* BuildToastTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  auto* toast = MakeRect("ToastTemplate", parent);
  toast->SetActive(false);
  auto* body = MakeRect("Body", toast);
  Rect(body).SetSizeDelta({400, 80});
  body->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* message = MakeRect("Message", body)->AddComponent<engine::Label>();
  message->SetColor(kTextColor);
  message->SetRaycastTarget(false);
  auto* view = toast->AddComponent<ToastView>();
  view->SetParts(toast->AddComponent<engine::Canvas>(), message, body->AddComponent<engine::CanvasGroup>());
  return view;
}

LoadingView* BuildLoadingTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  auto* busy = MakeRect("LoadingTemplate", parent);
  busy->SetActive(false);
  Stretch(busy);
  // Full screen: the overlay takes every touch while it shows, and dims what is under it.
  busy->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.4f});
  auto* spinnerObject = MakeRect("Spinner", busy);
  auto* spinner = spinnerObject->AddComponent<LoadingImage>();
  spinner->SetLoadingImage(&spinnerObject->transform());
  auto* view = busy->AddComponent<LoadingView>();
  view->SetParts(busy->AddComponent<engine::Canvas>(), spinner);
  return view;
}

}  // namespace

ProfileIconImageEditPresenter* ProfileIconImageEditPresenter::BuildInto(engine::SceneObject* tab,
                                                                        Dialog* profileDialog) {
  using namespace dialog_templates;
  auto* icon = MakeRect("ProfileIconButton", tab);
  Rect(icon).SetSizeDelta({200, 200});
  icon->AddComponent<engine::Image>();
  auto* button = icon->AddComponent<engine::Button>();
  auto* mark = MakeRect("ChangeIcon", icon);
  Rect(mark).SetSizeDelta({60, 60});
  // With centred anchors and pivots, 70 is half of 200 less half of 60, which puts the mark flush
  // in a corner of the button.
  Rect(mark).SetAnchoredPosition({70, -70});
  mark->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* presenter = tab->AddComponent<ProfileIconImageEditPresenter>();
  presenter->SetParts(BuildToastTemplate(tab), BuildLoadingTemplate(tab), mark, button, profileDialog);
  // The listener holds a raw presenter pointer, so AddTo ties its life to the presenter.
  button->onClick.AddListener([presenter] { presenter->OnSelectedButton(); }).AddTo(presenter);
  return presenter;
}

void ProfileIconImageEditPresenter::OnStart() {
  // DestroyToken is how the presenter's end reaches an upload; SaveAsync itself passes only a
  // timeout token.
  changeProfileIconImageModel_ = std::make_unique<ChangeProfileIconImageModel>(users_, saveData_, DestroyToken());
  SetEnabled(functions_->IsUnlock<ProfileImageUpload>());
}

void ProfileIconImageEditPresenter::OnDestroy() {
  // A running edit holds its own shared_ptr to the source, so the reset does not free it under
  // that edit.
  if (cts_) cts_->Cancel();
  cts_.reset();
}

void ProfileIconImageEditPresenter::SetEnabled(bool enabled) {
  if (changeIcon_) changeIcon_->SetActive(enabled);
  if (button_) button_->SetInteractable(enabled);
}

void ProfileIconImageEditPresenter::SetOutsideTouchClose(bool enabled) {
  if (profileDialog_) profileDialog_->IsOutsideTouchCloseEnabled = enabled;
}

void ProfileIconImageEditPresenter::OnSelectedButton() {
  SetOutsideTouchClose(false);
  // The new source is in place before the old one is cancelled, so that the old edit's
  // ending sees it is no longer the current one.
  std::shared_ptr<engine::CancellationTokenSource> previous = std::exchange(
      cts_, std::make_shared<engine::CancellationTokenSource>());
  if (previous) previous->Cancel();
  // Nobody awaits the edit, so whatever EditAsync rethrows ends up with the unobserved-error
  // handler.
  EditAsync(cts_).Forget();
}

engine::Task<void> ProfileIconImageEditPresenter::EditAsync(std::shared_ptr<engine::CancellationTokenSource> source) {
  std::exception_ptr failure;
  // Stays false after a cancel or an error as well, so those endings also restore outside touches
  // below.
  bool opened = false;
  try {
    auto upload = UploadProfileIconImageAsync(source->Token());
    opened = co_await upload;
    if (!opened && toastViewTemplate_) {
      auto toast = toastViewTemplate_->ShowAsync(FailedToastText);
      // The edit lasts until the toast is gone, and outside touches stay off that long.
      co_await toast;
    }
  } catch (const engine::OperationCanceledException&) {
    // A newer edit or the presenter's end: no word to the user.
  } catch (...) {
    failure = std::current_exception();
  }
  // Only this edit's own source: a newer edit keeps its own, and its outside-touch state.
  if (cts_ == source) {
    cts_.reset();
    if (!opened) SetOutsideTouchClose(true);
  }
  if (failure) std::rethrow_exception(failure);
}

engine::Task<bool> ProfileIconImageEditPresenter::UploadProfileIconImageAsync(engine::CancellationToken ct) {
  {
    engine::Ref<LoadingView> loading = loadingViewTemplate_ ? loadingViewTemplate_->Show(nullptr) : nullptr;
    std::exception_ptr waitFailure;
    try {
      auto settle = engine::DelaySeconds(StepWaitSeconds, ct);
      co_await settle;
    } catch (...) {
      // Held back, cancellation included, so that the overlay closes before the error goes on.
      waitFailure = std::current_exception();
    }
    if (loading) loading->Close();
    if (waitFailure) std::rethrow_exception(waitFailure);
  }

  IMediaLibraryService* library = library_;
  std::string path;
  try {
    auto pick = library->PickImage(ct);
    PickImageResult picked = co_await pick;
    path = std::move(picked.path);
  } catch (const engine::TimeoutException&) {
    // A picker that timed out picked nothing.
  }
  // An empty path covers both a picker that returned none and one that timed out; EditAsync
  // answers false with the toast.
  if (path.empty()) co_return false;

  auto beforeLoad = engine::DelaySeconds(StepWaitSeconds, ct);
  co_await beforeLoad;
  auto loadTexture = library->LoadTextureAsync(path, ct);
  // A file that cannot be decoded gives null here rather than an error; the dialog still opens,
  // and SaveAsync reports the lack of a picture.
  std::shared_ptr<engine::Texture2D> tex = co_await loadTexture;

  engine::Ref<ProfileEditDialog> dialog;
  try {
    auto loadDialog = dialogs_->LoadDialogAsync<ProfileEditDialog>(nullptr, ct);
    dialog = co_await loadDialog;
    // Thrown rather than returned as false, since a picture was picked and the toast would
    // mislead. The catch below then frees the picture.
    if (!dialog) throw engine::InvalidOperationException("The crop dialog is already open or loading.");
    auto beforeShow = engine::DelaySeconds(StepWaitSeconds, ct);
    co_await beforeShow;
  } catch (...) {
    // Nothing holds the picture or a dialog that was never shown.
    if (tex) tex->Destroy();
    if (dialog) dialog->DestroySelf();
    throw;
  }

  // From here to the return nothing is awaited, so no cancellation can fall between handing over
  // the picture and showing the dialog.
  dialog->ThumbnailView()->SetThumbnail(tex);
  dialog->OnDestroyAsObservable()
      .Subscribe([tex](engine::Unit) {
        if (tex) tex->Destroy();
      })
      .AddTo(this);
  // Takes over from EditAsync, which leaves the flag alone once this method returns true. Runs for
  // a save and for a plain close alike.
  dialog->OnClosedAsObservable().Subscribe([this](Dialog*) { SetOutsideTouchClose(true); }).AddTo(this);
  if (engine::Button* save = dialog->SaveButton()) {
    // One save per dialog: the dialog closes when it ends.
    auto saving = std::make_shared<bool>(false);
    save->onClick
        .AddListener([this, dialog, saving] {
          if (*saving) return;
          *saving = true;
          SaveAsync(dialog).Forget();
        })
        .AddTo(this);
  }
  // Shown last, when the save and close listeners are already in place.
  dialog->Show();
  co_return true;
}

engine::Task<void> ProfileIconImageEditPresenter::SaveAsync(engine::Ref<ProfileEditDialog> dialog) {
  engine::Ref<LoadingView> loading = loadingViewTemplate_ ? loadingViewTemplate_->Show(nullptr) : nullptr;
  std::exception_ptr failure;
  try {
    // These checks throw inside the try, so a failed one still closes the overlay and the dialog.
    if (!dialog) throw engine::InvalidOperationException("The crop dialog is gone.");
    ThumbnailView* view = dialog->ThumbnailView();
    std::shared_ptr<engine::Texture2D> texture = view ? view->GetThumbnail() : nullptr;
    engine::RectTransform* frame = view ? view->ThumbnailRectTransform() : nullptr;
    if (!texture || !frame) throw engine::InvalidOperationException("The crop dialog shows no picture.");
    // Turns the frame and the user's drag into a texture corner. For an 800 by 500 picture at zoom
    // 1 without a drag, the 500 square starts at column (800 - 500) / 2 = 150.
    const engine::Vector2Int corner =
        ChangeProfileIconImageModel::RectSpaceToTexture2dSpace(*frame, *texture, dialog->Position);
    std::shared_ptr<engine::Texture2D> icon = ChangeProfileIconImageModel::Trim(*texture, corner, dialog->Scale);
    // Separate from cts_, so a new tap on the icon button does not stop a running save.
    engine::CancellationTokenSource timeout;
    timeout.CancelAfter(SaveTimeoutSeconds);
    try {
      auto change = changeProfileIconImageModel_->ChangeProfileIconImageAsync(icon, timeout.Token());
      co_await change;
    } catch (...) {
      // The trimmed icon belongs to this method and is destroyed on both paths; the full picture
      // stays with the dialog.
      icon->Destroy();
      throw;
    }
    icon->Destroy();
  } catch (const engine::OperationCanceledException&) {
    // Past the limit, or the presenter's end: the crop dialog closes all the same.
  } catch (...) {
    failure = std::current_exception();
  }
  if (loading) loading->Close();
  // Tested again because the dialog may have been destroyed during the upload.
  if (dialog) {
    // A save tapped while the dialog was still sliding in: a close must not wait for it.
    dialog->CompleteShowAnimation();
    dialog->Close();
  }
  // Rethrown last, so the error cannot keep the overlay or the dialog open.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace hv
