/*
 * Gathers the text, picture and hashtags of one tweet and reports a tap on the post button through
 * onTweet_. The dialog posts nothing itself: a subscriber calls BuildMessage, which reads the
 * input at that moment. SetParts has to come before OnCreate, which binds the buttons once.
 */
#include "Core/UI/ScreenShot/ScreenShotTweetDialog.h"


namespace hv {

void ScreenShotTweetDialog::SetParts(const Parts& parts) {
  closeButton_ = parts.closeButton;
  tweetButton_ = parts.tweetButton;
  thumbnailView_ = parts.thumbnailView;
  inputField_ = parts.inputField;
  hashTagsText_ = parts.hashTagsText;
  loadingViewTemplate_ = parts.loadingViewTemplate;
  toastViewTemplate_ = parts.toastViewTemplate;
}

void ScreenShotTweetDialog::OnCreate() {
  Dialog::OnCreate();
  if (engine::Button* close = closeButton_.Get()) {
    close->onClick
        .AddListener([this] {
          if (vibration_) vibration_->Vibrate(VibrationType::Selection);
          Close();
        })
        .AddTo(this);
  }
  if (engine::Button* post = tweetButton_.Get()) {
    post->onClick
        .AddListener([this] {
          if (vibration_) vibration_->Vibrate(VibrationType::Selection);
          // The signal carries no data and leaves the dialog open, so the subscriber can still
          // read the input and show loading or a toast.
          onTweet_.OnNext(engine::Unit{});
        })
        .AddTo(this);
  }
}

void ScreenShotTweetDialog::SetHashTags(std::vector<std::string> hashTags) {
  hashTags_ = std::move(hashTags);
  std::string line;
  // An empty line marks the first tag: for a and b it becomes "#a", then ", #b" is added. The
  // stored tags keep no "#", and an empty list clears the label.
  for (const std::string& tag : hashTags_) line += (line.empty() ? "#" : ", #") + tag;
  if (engine::Label* label = hashTagsText_.Get()) label->SetText(line);
}

// Finishes at once when there is no thumbnail view; otherwise it completes with the load, and a
// load error reaches whoever awaits it.
engine::Task<void> ScreenShotTweetDialog::SetScreenShotAsync(std::string path, engine::CancellationToken ct) {
  ThumbnailView* view = thumbnailView_.Get();
  if (!view) co_return;
  auto loading = view->SetThumbnail(std::move(path), ct);
  co_await loading;
}

void ScreenShotTweetDialog::SetScreenShot(std::shared_ptr<engine::Texture2D> texture) {
  if (ThumbnailView* view = thumbnailView_.Get()) view->SetThumbnail(std::move(texture));
}

// With no picture set the PNG bytes stay empty, and with no input field the text is empty; a
// message is built either way.
TweetMessage ScreenShotTweetDialog::BuildMessage() const {
  std::vector<uint8_t> png;
  if (const ThumbnailView* view = thumbnailView_.Get()) {
    if (auto texture = view->GetThumbnail()) png = texture->EncodeToPNG();
  }
  const std::string text = inputField_ ? inputField_->text() : std::string();
  // The tags are copied into the message, so a later SetHashTags does not change one already
  // built.
  return TweetMessage::CreateImageTweetMessage(text, std::make_shared<const engine::Bytes>(std::move(png)),
                                               std::make_shared<std::vector<std::string>>(hashTags_));
}

void ScreenShotTweetDialog::ShowLoading() {
  // Guards against a second loading view while one is still held.
  if (LoadingView* loading = loadingViewTemplate_.Get(); loading && !loadingViewInstance_) {
    loadingViewInstance_ = loading->Show(nullptr);
  }
}

void ScreenShotTweetDialog::HideLoading() {
  if (LoadingView* live = loadingViewInstance_.Get()) live->Close();
  // Dropping the reference makes IsLoading false and allows another ShowLoading.
  loadingViewInstance_ = nullptr;
}

void ScreenShotTweetDialog::ShowToast(std::string message) {
  if (ToastView* toast = toastViewTemplate_.Get()) toast->ShowAsync(std::move(message)).Forget();
}

}  // namespace hv
