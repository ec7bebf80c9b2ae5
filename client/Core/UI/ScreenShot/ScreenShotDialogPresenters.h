#pragma once
// What the screenshot dialogs do, beside the dialogs themselves (one presenter on each
// dialog's object, added with its template):
// - ScreenShotSharePresenter: the share targets of a share dialog: Twitter opens the
//   tweet dialog over it, Download saves the picture into the device gallery (a toast
//   says how it went; a refused permission opens the camera-roll dialog), Other hands
//   it to the platform's share sheet. While the dialog is open a Twitter sign-in is
//   linked to the account, and a sign-in state changed meanwhile reloads the current
//   area when it closes. The dialog stays open after every share.
// - ScreenShotTweetPresenter: the one post of a tweet dialog: signs in on both sides
//   where needed, posts behind the loading view and says the outcome in a toast.
//   Later taps do nothing, also after a failed post or a refused sign-in. Closing the
//   dialog does not stop a running sign-in or post, only the steps after it.
// - ScreenshotGalleryPresenter: the gallery's pages and pictures from the server, and
//   a tapped cell's share dialog (the large picture fetched once, kept as a file).
//
// Each dialog's template adds ScreenShotDialogLifetimeScope last on its object: it hands
// the presenter its services, and the presenter wires its dialog then.
//
// Share, post and open runs end with their dialog. Main thread only.

#include "Base/AppService.h"
#include "Base/Native/NativeService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/Twitter/TwitterService.h"
#include "Core/Services/User/AccountTwitterService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/ScreenShot/DeviceGallery.h"
#include "Core/UI/ScreenShot/ScreenshotAPIService.h"
#include "Core/UI/ScreenShot/ScreenshotService.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"
#include "Core/UI/ScreenShot/ScreenShotTweetDialog.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>

namespace hv {

class ScreenShotSharePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  using ShareType = ShareDialogConstants::ShareType;
  static constexpr const char* HashTag = "Ovra";

  // What the share targets use; app services, so they outlive every run.
  struct Services {
    TwitterService* twitter = nullptr;
    NativeService* native = nullptr;
    DialogService* dialogs = nullptr;
    IAreaSceneLoader* areas = nullptr;
    ILocalizationService* texts = nullptr;
    IDeviceGallery* gallery = nullptr;
    UserRepositorySlot* users = nullptr;
    SaveDataService* saveData = nullptr;
    AccountTwitterService* accounts = nullptr;
  };
  // The area loader is made by the time an area shows; without one (tests) the area
  // is not reloaded.
  HV_INJECT(AppService<TwitterService>, AppService<NativeService>, AppService<DialogService>,
            OptionalAppService<IAreaSceneLoader>, AppService<ILocalizationService>, AppService<IDeviceGallery>,
            AppService<UserRepositorySlot>, AppService<SaveDataService>, AppService<AccountTwitterService>)
  void Construct(TwitterService* twitter, NativeService* native, DialogService* dialogs, IAreaSceneLoader* areas,
                 ILocalizationService* texts, IDeviceGallery* gallery, UserRepositorySlot* users,
                 SaveDataService* saveData, AccountTwitterService* accounts);

  void SetDialog(ScreenShotShareDialog* dialog) { dialog_ = dialog; }
  engine::Task<void> Share(ShareType shareType, engine::CancellationToken ct);

 private:
  static engine::Task<void> ShareByTwitter(Services services, engine::Ref<ScreenShotShareDialog> dialog,
                                           engine::CancellationToken ct);
  static engine::Task<void> DownloadImpl(Services services, engine::Ref<ScreenShotShareDialog> dialog,
                                         engine::CancellationToken ct);
  static engine::Task<void> LinkAsync(Services services, engine::CancellationToken ct);
  static engine::Task<void> ReloadAreaAsync(IAreaSceneLoader* areas, UserRepositorySlot* users);

  Services services_;
  engine::Ref<ScreenShotShareDialog> dialog_;
  bool linkWithTwitterV2_ = false;
};

class ScreenShotTweetPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<TwitterService>, AppService<ILocalizationService>)
  void Construct(TwitterService* twitter, ILocalizationService* texts);
  void SetDialog(ScreenShotTweetDialog* dialog) { dialog_ = dialog; }
  // The post button's action.
  void Tweet();
  // The outcome of the one post, once it ended.
  std::optional<TweetResult> LastResult() const { return lastResult_; }

 protected:
  void OnDestroy() override;

 private:
  static engine::Task<TweetResult> ShareByTwitter(engine::Ref<ScreenShotTweetPresenter> self, TwitterService* twitter,
                                                  ILocalizationService* texts,
                                                  engine::Ref<ScreenShotTweetDialog> dialog, TweetMessage message,
                                                  engine::CancellationToken ct);

  TwitterService* twitter_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  engine::Ref<ScreenShotTweetDialog> dialog_;
  std::shared_ptr<engine::CancellationTokenSource> cts_;
  std::optional<TweetResult> lastResult_;
};

class ScreenshotGalleryPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  struct Services {
    ScreenshotAPIService* screenshots = nullptr;
    ScreenshotService* files = nullptr;
    DialogService* dialogs = nullptr;
    ILocalizationService* texts = nullptr;
  };
  HV_INJECT(AppService<ScreenshotAPIService>, AppService<ScreenshotService>, AppService<DialogService>,
            AppService<ILocalizationService>)
  void Construct(ScreenshotAPIService* screenshots, ScreenshotService* files, DialogService* dialogs,
                 ILocalizationService* texts);
  void SetViewer(ScreenshotViewer* viewer) { viewer_ = viewer; }

 private:
  static engine::Task<void> ShowDialogAsync(Services services, engine::Ref<ScreenshotImage> cell,
                                            engine::CancellationToken ct);

  Services services_;
  engine::Ref<ScreenshotViewer> viewer_;
};

// A screenshot dialog's scope: added last to the dialog's object, it injects its presenter.
class ScreenShotDialogLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
