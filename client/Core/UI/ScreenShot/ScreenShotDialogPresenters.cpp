/*
 * Wires the screenshot dialogs to the app services and runs what their buttons start. Construct
 * stores the services and subscribes to the dialog; a tap then starts a coroutine that loads,
 * saves, signs in or posts. The static coroutines take services by value and dialogs as Refs,
 * because the presenter or its dialog can be destroyed at any suspension, so a Ref is tested again
 * after a wait before it is used. The gallery path leads into the share path: a tapped cell
 * becomes a file, and the share dialog works on that file's path.
 */
#include "Core/UI/ScreenShot/ScreenShotDialogPresenters.h"

#include "Base/Native/NativeService.h"
#include "Core/UI/Twitter/LinkTwitterModel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/UI/ScreenShot/DeviceGallery.h"
#include "engine/Core/Debug.h"
#include "Core/UI/ScreenShot/ScreenshotAPIService.h"
#include "Core/UI/ScreenShot/ScreenshotService.h"
#include "Core/Services/Shared/WorldApplicationServices.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <filesystem>

namespace hv {

namespace {

std::string Text(ILocalizationService* texts, const char* key) { return texts->GetLocalizedValue(key); }

// Takes a null texture as well as one that was already destroyed while a shared pointer to it
// remained.
void Release(const std::shared_ptr<engine::Texture2D>& texture) {
  if (texture && texture->IsAlive()) texture->Destroy();
}

}  // namespace

/* SHARE */

void ScreenShotSharePresenter::Construct(TwitterService* twitter, NativeService* native, DialogService* dialogs,
                                         IAreaSceneLoader* areas, ILocalizationService* texts,
                                         IDeviceGallery* gallery, UserRepositorySlot* users,
                                         SaveDataService* saveData, AccountTwitterService* accounts) {
  // Stored before the subscriptions below, whose callbacks copy it into their runs.
  services_ = {twitter, native, dialogs, areas, texts, gallery, users, saveData, accounts};
  auto& v2 = twitter->V2();
  v2.OnAuthorizationChangedAsObservable()
      .Subscribe([this](bool) { LinkAsync(services_, DestroyToken()).Forget(); })
      .AddTo(this);
  // The sign-in state at opening, compared again on closing. Signed out at first and signed in at
  // the end reloads the area; signing in and out again in between does not.
  linkWithTwitterV2_ = v2.IsAuthorized();
  ScreenShotShareDialog* dialog = dialog_.Get();
  if (!dialog) return;
  dialog->OnClosedAsObservable()
      .Subscribe([this, twitter, areas, users](Dialog*) {
        // The reload gets plain service pointers and no token, since it has to go on after this
        // dialog is gone.
        if (twitter->V2().IsAuthorized() != linkWithTwitterV2_) ReloadAreaAsync(areas, users).Forget();
      })
      .AddTo(this);
  dialog->OnShareAsObservable().Subscribe([this](ShareType type) { Share(type, DestroyToken()).Forget(); }).AddTo(this);
}

engine::Task<void> ScreenShotSharePresenter::Share(ShareType shareType, engine::CancellationToken ct) {
  // A copy in the coroutine's frame, so that nothing below reads the presenter after a wait.
  engine::Ref<ScreenShotShareDialog> dialog = dialog_;
  try {
    ct.ThrowIfCancellationRequested();
    switch (shareType) {
      case ShareType::Twitter: {
        auto sharing = ShareByTwitter(services_, dialog, ct);
        co_await sharing;
        break;
      }
      case ShareType::Download: {
        auto saving = DownloadImpl(services_, dialog, ct);
        co_await saving;
        break;
      }
      case ShareType::Other:
        // The platform share needs no wait; a dialog that is gone has no picture path to give.
        if (dialog) services_.native->Share(std::nullopt, std::nullopt, dialog->ImagePath(), {}, {});
        break;
      default: break;
    }
  } catch (const engine::OperationCanceledException&) {
    // The dialog went while the share ran.
  }
}

engine::Task<void> ScreenShotSharePresenter::ShareByTwitter(Services services,
                                                            engine::Ref<ScreenShotShareDialog> dialog,
                                                            engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto loading = services.dialogs->LoadDialogAsync<ScreenShotTweetDialog>(nullptr, ct);
  ScreenShotTweetDialog* tweet = co_await loading;
  if (!tweet || !dialog) co_return;
  // Setting the picture suspends, and the tweet dialog can be closed meanwhile, so it is shown
  // through this Ref and not through the raw pointer. Showing comes last, when the picture is in
  // place.
  engine::Ref<ScreenShotTweetDialog> ref(tweet);
  tweet->SetHashTags({HashTag});
  auto setting = tweet->SetScreenShotAsync(dialog->ImagePath(), ct);
  co_await setting;
  if (ScreenShotTweetDialog* live = ref.Get()) live->Show();
}

// Saves the dialog's picture under its own file name: a path ending in "shots/26-1-1_0.0.0.png" is
// saved as "26-1-1_0.0.0.png". The loading view goes up first, and each way out of the save takes
// it down if the dialog is still there.
engine::Task<void> ScreenShotSharePresenter::DownloadImpl(Services services, engine::Ref<ScreenShotShareDialog> dialog,
                                                          engine::CancellationToken ct) {
  if (!dialog) co_return;
  dialog->ShowLoading();
  // Copied before the wait, as the dialog may not be there afterwards.
  const std::string path = dialog->ImagePath();
  ScreenshotAlbum::Result result = ScreenshotAlbum::Result::Failed;
  try {
    auto saving =
        ScreenshotGallery::SaveImageAsync(services.gallery, path, std::filesystem::path(path).filename().string(), ct);
    result = co_await saving;
  } catch (const engine::OperationCanceledException&) {
    if (dialog) dialog->HideLoading();
    co_return;
  } catch (const std::exception& e) {
    // An error (the file gone) ends the run without a toast, as a cancellation does.
    engine::Debug::LogWarning("screenshot: the album save failed: {}", e.what());
    if (dialog) dialog->HideLoading();
    co_return;
  }
  if (!dialog) co_return;
  dialog->HideLoading();
  switch (result) {
    case ScreenshotAlbum::Result::Succeed: dialog->ShowToast(Text(services.texts, "SCREEN_SHOT_SAVED_SUCCEED")); break;
    case ScreenshotAlbum::Result::Failed: dialog->ShowToast(Text(services.texts, "SCREEN_SHOT_SAVED_FAILED")); break;
    // Reached when the permission was refused for good. A refusal after being asked arrives as
    // Failed and gets the toast above. A cancellation while this dialog loads is not caught here
    // but in Share.
    case ScreenshotAlbum::Result::PermissionDenied: {
      auto loading = services.dialogs->LoadDialogAsync<CameraRollDialog>(nullptr, ct);
      CameraRollDialog* rollDialog = co_await loading;
      if (!rollDialog) co_return;
      engine::Ref<CameraRollDialog> ref(rollDialog);
      if (engine::Button* open = rollDialog->OpenSettingButton()) {
        // The listener holds a Ref, so a tap on a closing dialog skips Close and still opens the
        // settings.
        open->onClick
            .AddListener([ref] {
              if (CameraRollDialog* d = ref.Get()) d->Close();
              core::ApplicationService::OpenApplicationSetting();
            })
            .AddTo(rollDialog);
      }
      rollDialog->Show();
      break;
    }
  }
}

// Runs on a change in either direction, since the subscriber ignores the new state. A reply with
// an error or without a screen name ends it before anything is stored.
engine::Task<void> ScreenShotSharePresenter::LinkAsync(Services services, engine::CancellationToken ct) {
  try {
    auto fetching = services.twitter->V2().FetchUserMeAsync(ct);
    TwitterUser user = co_await fetching;
    if (user.error || user.screenName.empty()) co_return;
    LinkTwitterModel::OnEditedTwitterID(*services.users, user.screenName);
    auto linking =
        LinkTwitterModel::OnLinkWithTwitter(user, services.twitter, services.accounts, services.users, services.saveData);
    co_await linking;
  } catch (...) {
    // Nothing is shown or retried: the next sign-in links again.
  }
}

engine::Task<void> ScreenShotSharePresenter::ReloadAreaAsync(IAreaSceneLoader* areas, UserRepositorySlot* users) {
  // Without a user repository or an area loader there is nothing to reload, and the run ends
  // quietly.
  auto repository = users ? users->current : nullptr;
  if (!repository || !areas) co_return;
  const std::optional<Address> address = repository->CurrentAddress();
  // The address is copied into a shared object that does not depend on this coroutine's frame; no
  // current address is passed on as null.
  auto replacing = areas->ReplaceAreaAsync(
      address ? std::make_shared<const Address>(*address) : nullptr, std::nullopt);
  co_await replacing;
}

/* TWEET */

void ScreenShotTweetPresenter::Construct(TwitterService* twitter, ILocalizationService* texts) {
  // Set before the subscription, because Tweet hands both pointers to the post.
  twitter_ = twitter;
  texts_ = texts;
  if (ScreenShotTweetDialog* dialog = dialog_.Get()) {
    dialog->OnTweetAsObservable().Subscribe([this](engine::Unit) { Tweet(); }).AddTo(this);
  }
}

void ScreenShotTweetPresenter::OnDestroy() {
  // The running post keeps its own token and sees the cancellation at its next check.
  if (cts_) cts_->Cancel();
  cts_.reset();
}

// The token source doubles as the mark that the one post was started: it is not cleared when the
// post ends, only on destruction. A tap without a dialog leaves it unset.
void ScreenShotTweetPresenter::Tweet() {
  ScreenShotTweetDialog* dialog = dialog_.Get();
  if (cts_ || !dialog) return;  // one post per dialog
  cts_ = std::make_shared<engine::CancellationTokenSource>();
  // The message is built at the tap, so text edited during a sign-in does not change the post. The
  // run gets a Ref to the presenter, which may be destroyed before it ends.
  ShareByTwitter(engine::Ref<ScreenShotTweetPresenter>(this), twitter_, texts_, dialog_, dialog->BuildMessage(),
                 cts_->Token())
      .Forget();
}

// Signs in to the V2 side, then to the other side, each only where needed, and then posts. A
// refused sign-in returns FAILED_UNAUTHENTICATED without a toast. The outcome is stored in the
// presenter only if that still exists.
engine::Task<TweetResult> ScreenShotTweetPresenter::ShareByTwitter(engine::Ref<ScreenShotTweetPresenter> self,
                                                                   TwitterService* twitter, ILocalizationService* texts,
                                                                   engine::Ref<ScreenShotTweetDialog> dialog,
                                                                   TweetMessage message, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto refused = [&] {
    if (ScreenShotTweetPresenter* live = self.Get()) live->lastResult_ = TweetResult::FAILED_UNAUTHENTICATED;
    return TweetResult::FAILED_UNAUTHENTICATED;
  };
  // The sign-ins and the post run to their end even when the dialog goes meanwhile.
  if (!twitter->V2().IsAuthorized()) {
    using S = TwitterV2::Scope;
    auto signing = twitter->V2().AuthorizeByURLScheme({S::UsersRead, S::TweetRead, S::TweetWrite}, {});
    const bool ok = co_await signing;
    // Checked before the answer, so a dialog closed during the sign-in ends the run as cancelled
    // and not as refused.
    ct.ThrowIfCancellationRequested();
    if (!ok) co_return refused();
  }
  if (!twitter->IsAuthorized()) {
    auto signing = twitter->AuthorizeByURLScheme(engine::CancellationToken{});
    const bool ok = co_await signing;
    ct.ThrowIfCancellationRequested();
    if (!ok) co_return refused();
  }
  // Shown only now, so the loading view does not cover the dialog during the sign-ins.
  if (dialog) dialog->ShowLoading();
  TweetResult result = TweetResult::FAILED_UNDEFINED;
  try {
    auto posting = twitter->V2().TweetByInternalApp(std::move(message), {});
    result = co_await posting;
    // A post that completes after the dialog has closed has still been sent, but it leaves no
    // stored result and no toast.
    ct.ThrowIfCancellationRequested();
  } catch (...) {
    // A cancellation and a failed call both land here; the loading view must not stay up in either
    // case.
    if (dialog) dialog->HideLoading();
    throw;
  }
  if (ScreenShotTweetPresenter* live = self.Get()) live->lastResult_ = result;
  if (dialog) {
    dialog->HideLoading();
    dialog->ShowToast(
        Text(texts, result == TweetResult::SUCCEED ? "SCREEN_SHOT_TWEET_SUCCEED" : "SCREEN_SHOT_TWEET_FAILED"));
  }
  co_return result;
}

/* GALLERY */

void ScreenshotGalleryPresenter::Construct(ScreenshotAPIService* screenshots, ScreenshotService* files,
                                           DialogService* dialogs, ILocalizationService* texts) {
  // The callbacks below capture services and not the presenter, so the viewer may keep them.
  services_ = {screenshots, files, dialogs, texts};
  ScreenshotViewer* viewer = viewer_.Get();
  if (!viewer) return;
  viewer->Bind({.requestPage = [screenshots](int pageId, engine::CancellationToken ct) {
                  return screenshots->RequestScreenshotsAsync(pageId, std::move(ct));
                },
                .downloadTexture = [](std::string url) {
                  return NetworkServiceDownloads::DownloadTexture2DAsync(std::move(url));
                }});
  viewer->OnCellClickedAsObservable()
      .Subscribe([services = services_](ScreenshotImage* cell) {
        // The flag belongs to the cell: a second tap on the same picture is dropped until its run
        // has ended. It is set before the run starts, so no tap can slip in between.
        if (cell->IsOpening()) return;
        cell->SetOpening(true);
        ShowDialogAsync(services, engine::Ref<ScreenshotImage>(cell), cell->DestroyToken()).Forget();
      })
      .AddTo(this);
}

// Gets the large picture, saves it as a file, shows the share dialog for it and waits until that
// dialog is gone. The token is the cell's, so the run ends with the cell. A failed download is
// thrown on, as only a cancellation is caught here.
engine::Task<void> ScreenshotGalleryPresenter::ShowDialogAsync(Services services, engine::Ref<ScreenshotImage> cell,
                                                               engine::CancellationToken ct) {
  // Clears the cell's flag in its destructor, which covers the early returns and the exceptions as
  // well as the normal end.
  struct Reopen {
    engine::Ref<ScreenshotImage> cell;
    ~Reopen() {
      if (ScreenshotImage* c = cell.Get()) c->SetOpening(false);
    }
  } reopen{cell};
  try {
    std::shared_ptr<engine::Texture2D> large = cell->LargeTexture();
    // The cell may still hold a texture that was destroyed, which counts as not loaded.
    if (!large || !large->IsAlive()) {
      auto downloading = NetworkServiceDownloads::DownloadTexture2DAsync(cell->GetLargeImageUrl(), {}, -1, ct);
      large = co_await downloading;
      if (!large) throw engine::IOException("the screenshot could not be downloaded: " + cell->GetLargeImageUrl());
      if (!cell) {
        // With the cell gone nobody would take over the new texture, so it is destroyed here.
        Release(large);
        co_return;
      }
      // The cell keeps it, so the next tap skips the download.
      cell->SetLargeTexture(large);
    }
    ct.ThrowIfCancellationRequested();
    auto saving = services.files->Save(large, ct);
    const std::string path = co_await saving;
    ct.ThrowIfCancellationRequested();
    auto loading = services.dialogs->LoadDialogAsync<ScreenShotShareDialog>(nullptr, {});
    ScreenShotShareDialog* dialog = co_await loading;
    if (!dialog) co_return;  // one is open or loading
    ct.ThrowIfCancellationRequested();
    dialog->SetTitle(Text(services.texts, "SCREEN_SHOT_SHARE_DIALOG_TITLE"));
    dialog->SetThumbnail(path);
    using S = ShareDialogConstants::ShareType;
    dialog->SetShareButtons({S::Twitter, S::Download, S::Other});
    dialog->Show();
    // Follows the dialog's scene object: the Ref turns empty when the object is destroyed, which
    // ends the wait. Returning earlier would free the cell for another tap while its dialog is
    // still open.
    engine::Ref<engine::SceneObject> open(&dialog->object());
    auto closing = engine::WaitUntil([open] { return !open; }, ct);
    co_await closing;
  } catch (const engine::OperationCanceledException&) {
  }
}

}  // namespace hv
