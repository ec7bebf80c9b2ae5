#pragma once
// ScreenShotTweetDialog: the picture, a text field and the hashtag line of one tweet.
// Its post button reports the tap; its presenter (ScreenShotTweetPresenter) signs in
// and posts, with the dialog's loading view and toast.
//
//   tweet->SetHashTags({"Ovra"});
//   co_await tweet->SetScreenShotAsync(path, ct);
//   tweet->Show();
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Services/Twitter/TweetMessage.h"
#include "Core/Services/Widgets/LoadingView.h"
#include "Core/Services/Widgets/ThumbnailView.h"
#include "Core/Services/Widgets/ToastView.h"
#include "View/UI/Dialog.h"

#include "engine/Async/CancellationToken.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class ScreenShotTweetDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  struct Parts {
    engine::Button* closeButton = nullptr;
    engine::Button* tweetButton = nullptr;
    ThumbnailView* thumbnailView = nullptr;
    engine::InputField* inputField = nullptr;
    engine::Label* hashTagsText = nullptr;
    LoadingView* loadingViewTemplate = nullptr;
    ToastView* toastViewTemplate = nullptr;
  };
  void SetParts(const Parts& parts);

  // "#a, #b" for the tags a and b.
  void SetHashTags(std::vector<std::string> hashTags);
  engine::Task<void> SetScreenShotAsync(std::string path, engine::CancellationToken ct);
  void SetScreenShot(std::shared_ptr<engine::Texture2D> texture);
  // Each tap of the post button (after its vibration).
  engine::Observable<engine::Unit> OnTweetAsObservable() const { return onTweet_.AsObservable(); }
  // The tweet of the current input: the typed text, the shown picture as PNG, the tags.
  TweetMessage BuildMessage() const;
  void ShowLoading();
  void HideLoading();
  bool IsLoading() const { return static_cast<bool>(loadingViewInstance_); }
  void ShowToast(std::string message);

  engine::Button* TweetButton() const { return tweetButton_.Get(); }
  engine::Label* HashTagsText() const { return hashTagsText_.Get(); }
  engine::InputField* Input() const { return inputField_.Get(); }
  ThumbnailView* Thumbnail() const { return thumbnailView_.Get(); }

 protected:
  void OnCreate() override;

 private:
  IVibrationService* vibration_ = nullptr;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> tweetButton_;
  engine::Ref<ThumbnailView> thumbnailView_;
  engine::Ref<engine::InputField> inputField_;
  engine::Ref<engine::Label> hashTagsText_;
  engine::Ref<LoadingView> loadingViewTemplate_;
  engine::Ref<ToastView> toastViewTemplate_;
  engine::Ref<LoadingView> loadingViewInstance_;
  std::vector<std::string> hashTags_;
  engine::Subject<engine::Unit> onTweet_;
};

}  // namespace hv
