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
// Share, post and open runs end with their dialog. Main thread only.

#include "Core/Services/Twitter/TwitterService.h"
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"
#include "Core/UI/ScreenShot/ScreenShotTweetDialog.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>

namespace hv {

class ScreenShotSharePresenter : public engine::Behaviour {
 public:
  using ShareType = ShareDialogConstants::ShareType;
  static constexpr const char* HashTag = "Ovra";

  void SetDialog(ScreenShotShareDialog* dialog) { dialog_ = dialog; }
  engine::Task<void> Share(ShareType shareType, engine::CancellationToken ct);

 protected:
  void OnCreate() override;

 private:
  static engine::Task<void> ShareByTwitter(engine::Ref<ScreenShotShareDialog> dialog, engine::CancellationToken ct);
  static engine::Task<void> DownloadImpl(engine::Ref<ScreenShotShareDialog> dialog, engine::CancellationToken ct);
  static engine::Task<void> LinkAsync(engine::CancellationToken ct);
  static engine::Task<void> ReloadAreaAsync();

  engine::Ref<ScreenShotShareDialog> dialog_;
  bool linkWithTwitterV2_ = false;
};

class ScreenShotTweetPresenter : public engine::Behaviour {
 public:
  void SetDialog(ScreenShotTweetDialog* dialog) { dialog_ = dialog; }
  // The post button's action.
  void Tweet();
  // The outcome of the one post, once it ended.
  std::optional<TweetResult> LastResult() const { return lastResult_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static engine::Task<TweetResult> ShareByTwitter(engine::Ref<ScreenShotTweetPresenter> self,
                                                  engine::Ref<ScreenShotTweetDialog> dialog, TweetMessage message,
                                                  engine::CancellationToken ct);

  engine::Ref<ScreenShotTweetDialog> dialog_;
  std::shared_ptr<engine::CancellationTokenSource> cts_;
  std::optional<TweetResult> lastResult_;
};

class ScreenshotGalleryPresenter : public engine::Behaviour {
 public:
  void SetViewer(ScreenshotViewer* viewer) { viewer_ = viewer; }

 protected:
  void OnCreate() override;

 private:
  static engine::Task<void> ShowDialogAsync(engine::Ref<ScreenshotImage> cell, engine::CancellationToken ct);

  engine::Ref<ScreenshotViewer> viewer_;
};

}  // namespace hv
