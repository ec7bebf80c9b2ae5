#pragma once
// ShareDialog: the framework's preset dialog for sharing a message, optionally with an
// image, a link and a hash tag: a title, the text to be shared, a thumbnail, and one
// button per share target. Twitter posts the message as a tweet (IShareTweeter); the
// device's share sheet takes text, link and image. A successful tweet closes the dialog;
// a native share leaves it open; a failed share shows the result message of the table.
//
//   dialog->SetShareMessage(ShareMessage::CreateShareMessage("Come!", url, "halvern"));
//   dialog->SetShareButtons({ShareType::Twitter, ShareType::Other});
//   dialog->Show();
//
// A tweet runs with the dialog's life and every button comes back when it ends, however
// it ends (failed, offline, cancelled). Main thread only.

#include "Base/AppService.h"
#include "Base/Native/NativeService.h"
#include "GameFramework/Presets/Dialog/TweetResult.h"
#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"
#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"

#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/Render/Texture2D.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

enum class ShareType : std::int32_t { None = 0, Facebook = 1, Twitter = 2, Instagram = 3, Weibo = 4, Other = 5 };
enum class ShareButtonType : std::int32_t { Facebook = 0, Twitter = 1, Instagram = 2, Weibo = 3, iOS = 4, Android = 5 };

ShareButtonType ShareTypeToButtonType(ShareType type);
ShareType ButtonTypeToShareType(ShareButtonType type);

struct ShareTweet {
  std::string message;
  std::vector<std::string> hashTags;
  std::optional<std::string> url;
  std::optional<std::string> imageFilePath;  // an image tweet when set
};

class ShareMessage {
 public:
  ShareMessage(std::string message, std::string url, std::string imageFilePath, std::string hashTag)
      : Message(std::move(message)), Url(std::move(url)), ImageFilePath(std::move(imageFilePath)), HashTag(std::move(hashTag)) {}
  static ShareMessage CreateShareMessage(std::string message, std::string url, std::string hashTag) {
    return {std::move(message), std::move(url), "", std::move(hashTag)};
  }
  static ShareMessage CreateShareMessageWithImage(std::string message, std::string imageFilePath, std::string hashTag) {
    return {std::move(message), "", std::move(imageFilePath), std::move(hashTag)};
  }
  // Message, " " Url when set, " #" HashTag when set.
  std::string ToString() const;
  ShareTweet ToTweetMessage() const;

  std::string Message;
  std::string Url;
  std::string ImageFilePath;
  std::string HashTag;  // without "#"
};

struct ShareResult {
  ShareType shareType = ShareType::None;
  TweetResult tweetResult = TweetResult::SUCCEED;
  static ShareResult CreateTwitterShareResult(TweetResult result) { return {ShareType::Twitter, result}; }
  static ShareResult CreateNativeShareResult() { return {ShareType::Other, TweetResult::SUCCEED}; }
  bool IsSucceed() const;
  bool operator==(const ShareResult&) const = default;
};

struct ShareResultMessage {
  ShareResult shareResult;
  LanguageType languageType = LanguageType::ENGLISH;
  std::string Title;
  std::string Message;
};

struct ShareDialogConstants {
  // Empty in this app.
  static const std::vector<ShareResultMessage>& ShareResultMessages();
  static ShareResultMessage GetShareResultMessage(LanguageType language, const ShareResult& result);
};

// What the share dialog needs of the Twitter integration (the app binds the Twitter
// service's; the stand-in is never signed in and its login fails).
class IShareTweeter : public virtual IServiceBase {
 public:
  virtual bool IsAuthorized() = 0;
  // The OAuth 1.0a login in the browser.
  virtual engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken ct) = 0;
  virtual engine::Task<TweetResult> TweetByInternalApp(ShareTweet tweet, engine::CancellationToken ct) = 0;
};

class NoShareTweeter final : public IShareTweeter {
 public:
  bool IsAuthorized() override { return false; }
  engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken) override { co_return false; }
  engine::Task<TweetResult> TweetByInternalApp(ShareTweet, engine::CancellationToken) override {
    co_return TweetResult::FAILED_UNAUTHENTICATED;
  }
};

// The thumbnail of the shared image: the image in the box of the layout, narrowed when
// it is taller than wide and lowered when it is wider.
class ShareThumbnailView : public engine::Behaviour {
 public:
  void SetThumbnailImage(engine::RawImage* image) { thumbnail_ = image; }
  engine::RectTransform* ThumbnailRectTransform() const;
  // Reads and decodes the file (PNG or JPEG); fails on a missing or unreadable one.
  engine::Task<void> SetThumbnail(std::string filePath, engine::CancellationToken ct);
  // The scale of the box for an image of that size.
  static engine::Vector2 AspectScale(int width, int height);

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::RawImage> thumbnail_;
  std::shared_ptr<engine::Texture2D> shown_;
};

class ShareButtonGroup : public engine::Behaviour {
 public:
  struct ShareButtonKeyValue {
    ShareButtonType buttonType;
    engine::Ref<engine::Button> button;
  };
  // A template button of a type: made in the group each time one is added.
  struct ShareButtonTemplate {
    ShareButtonType buttonType;
    std::function<engine::Button*(engine::SceneObject* parent)> make;
  };
  void SetTemplates(std::vector<ShareButtonTemplate> templates) { shareButtonTemplates_ = std::move(templates); }
  void AddButton(ShareType shareType) { AddButton(ShareTypeToButtonType(shareType)); }
  void AddButton(ShareButtonType buttonType);
  const std::vector<ShareButtonKeyValue>& ShareButtons() const { return shareButtons_; }
  engine::Observable<ShareType> OnSelectedShareButton() const { return onSelected_.AsObservable(); }
  void SetButtonsInteractable(bool interactable);

 private:
  std::vector<ShareButtonTemplate> shareButtonTemplates_;
  std::vector<ShareButtonKeyValue> shareButtons_;
  engine::Subject<ShareType> onSelected_;
};

class ShareDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<LanguageService>, AppService<IShareTweeter>, AppService<NativeService>, AppService<DialogService>)
  void Construct(LanguageService* languages, IShareTweeter* tweeter, NativeService* native, DialogService* dialogs) {
    languages_ = languages;
    tweeter_ = tweeter;
    native_ = native;
    dialogs_ = dialogs;
  }
  void SetTitle(const std::string& title);
  void SetDescription(const std::string& text);
  void SetShareMessage(std::optional<ShareMessage> message);
  const std::optional<ShareMessage>& GetShareMessage() const { return shareMessage_; }
  void SetShareButtons(const std::vector<ShareType>& shareTypes);
  engine::Task<void> SetThumbnail(std::string filePath, engine::CancellationToken ct);

  engine::Task<ShareResult> Share(ShareType shareType, engine::CancellationToken ct);
  engine::Task<TweetResult> ShareByTwitter(engine::CancellationToken ct);
  bool ShareByNative();
  engine::Task<void> ShowResultMessageDialog(ShareResultMessage message, engine::CancellationToken ct);

  void SetParts(ShareButtonGroup* group, engine::Label* title, engine::Label* description, engine::SceneObject* contents) {
    shareButtonGroup_ = group;
    titleText_ = title;
    descriptionText_ = description;
    contents_ = contents;
  }
  ShareButtonGroup* shareButtonGroup() const { return shareButtonGroup_.Get(); }
  ShareThumbnailView* thumbnailView() const { return thumbnailView_.Get(); }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;

 private:
  engine::Task<void> OnSelectedAsync(ShareType shareType, engine::CancellationToken ct);

  engine::Ref<ShareButtonGroup> shareButtonGroup_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::Label> descriptionText_;
  engine::Ref<engine::SceneObject> contents_;
  engine::Ref<ShareThumbnailView> thumbnailView_;
  std::optional<ShareMessage> shareMessage_;
  LanguageService* languages_ = nullptr;
  IShareTweeter* tweeter_ = nullptr;
  NativeService* native_ = nullptr;
  DialogService* dialogs_ = nullptr;
};

}  // namespace hv
