/*
 * Runs the share dialog from button tap to outcome. A tap in the button group emits a share type,
 * which OnSelectedAsync passes to Share; that posts a tweet or opens the device's share sheet and
 * answers with a ShareResult. The result closes the dialog, leaves it open or leads to a message
 * lookup. The stored share message feeds the description, the thumbnail and both ways of sharing.
 * Asynchronous steps carry a cancellation token and check it after waiting, before they touch the
 * dialog again.
 */
#include "GameFramework/Presets/Dialog/ShareDialog.h"

#include "Base/Native/NativeService.h"
#include "Localize/LanguageService.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace hv {

// Other maps to Android, the type BuildTemplate has a template for, and ButtonTypeToShareType
// turns it back into Other, so the round trip holds. None does not survive it: it becomes
// Facebook.
ShareButtonType ShareTypeToButtonType(ShareType type) {
  switch (type) {
    case ShareType::Facebook:
      return ShareButtonType::Facebook;
    case ShareType::Twitter:
      return ShareButtonType::Twitter;
    case ShareType::Instagram:
      return ShareButtonType::Instagram;
    case ShareType::Weibo:
      return ShareButtonType::Weibo;
    case ShareType::Other:
      return ShareButtonType::Android;
    case ShareType::None:
      break;
  }
  // No button type is named None: the first one.
  return ShareButtonType::Facebook;
}

ShareType ButtonTypeToShareType(ShareButtonType type) {
  switch (type) {
    case ShareButtonType::Facebook:
      return ShareType::Facebook;
    case ShareButtonType::Twitter:
      return ShareType::Twitter;
    case ShareButtonType::Instagram:
      return ShareType::Instagram;
    case ShareButtonType::Weibo:
      return ShareType::Weibo;
    case ShareButtonType::iOS:
    case ShareButtonType::Android:
      return ShareType::Other;
  }
  // Reached only by a value outside the named button types, since the switch covers those.
  return ShareType::None;
}

// Message "Come!", Url "u" and HashTag "halvern" give "Come! u #halvern". The image path is left
// out, as this text is also what the dialog shows as its description.
std::string ShareMessage::ToString() const {
  std::string text = Message;
  if (!Url.empty()) text += " " + Url;
  if (!HashTag.empty()) text += " #" + HashTag;
  return text;
}

// Empty fields stay unset instead of becoming empty strings, because a set imageFilePath makes an
// image tweet. The hash tag goes over without "#", unlike in ToString.
ShareTweet ShareMessage::ToTweetMessage() const {
  ShareTweet tweet;
  tweet.message = Message;
  if (!HashTag.empty()) tweet.hashTags = {HashTag};
  if (!Url.empty()) tweet.url = Url;
  if (!ImageFilePath.empty()) tweet.imageFilePath = ImageFilePath;
  return tweet;
}

// A native share counts as success whatever tweetResult holds. A result of type None is a failure
// even though its tweetResult is SUCCEED, which is what Share returns for targets it does not
// handle.
bool ShareResult::IsSucceed() const {
  return shareType == ShareType::Other || (shareType == ShareType::Twitter && tweetResult == TweetResult::SUCCEED);
}

const std::vector<ShareResultMessage>& ShareDialogConstants::ShareResultMessages() {
  static const std::vector<ShareResultMessage> messages;
  return messages;
}

// Language and the whole result must both match. Without a match the returned message has an empty
// title and text, which ShowResultMessageDialog takes as nothing to show; with the empty table
// that is the outcome of each lookup.
ShareResultMessage ShareDialogConstants::GetShareResultMessage(LanguageType language, const ShareResult& result) {
  for (const auto& m : ShareResultMessages()) {
    if (m.languageType == language && m.shareResult == result) return m;
  }
  return {};
}

/* ShareThumbnailView */

engine::Vector2 ShareThumbnailView::AspectScale(int width, int height) {
  engine::Vector2 scale{1, 1};
  // Keeps a zero size out of the divisions below; such an image leaves the box unscaled.
  if (width <= 0 || height <= 0) return scale;
  // The longer side keeps scale 1 and the shorter one shrinks: 300 by 600 gives {0.5, 1}, 800 by
  // 400 gives {1, 0.5}, and a square gives {1, 1}.
  if (width < height) {
    scale.x = static_cast<float>(width) / static_cast<float>(height);
  } else {
    scale.y = static_cast<float>(height) / static_cast<float>(width);
  }
  return scale;
}

engine::RectTransform* ShareThumbnailView::ThumbnailRectTransform() const {
  auto* image = thumbnail_.Get();
  return image ? engine::RectTransform::Of(&image->object()) : nullptr;
}

// There is no suspension point in here, so reading and decoding hold up the thread that runs the
// task; a large image costs frame time.
engine::Task<void> ShareThumbnailView::SetThumbnail(std::string filePath, engine::CancellationToken ct) {
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw engine::IOException("The image to share cannot be opened.");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw engine::IOException("The image to share cannot be read.");
  }
  // Checked between reading and decoding, so a cancelled load skips the decoding and leaves the
  // image as it was.
  ct.ThrowIfCancellationRequested();
  auto texture = engine::Texture2D::Decode(bytes, false, false);
  if (!texture) throw engine::IOException("The image to share is no PNG or JPEG.");
  // The view keeps its own share of the texture until the next image or OnDestroy.
  shown_ = texture;
  if (auto* image = thumbnail_.Get()) image->SetTexture(texture);
  if (auto* rect = ThumbnailRectTransform()) {
    const engine::Vector2 scale = AspectScale(texture->width(), texture->height());
    // The size is taken once, before either axis changes, so both products start from the same
    // box: a fresh 300 by 300 box with an 800 by 400 image becomes 300 by 150.
    const engine::Vector2 size = rect->rect().size();
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x * scale.x);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y * scale.y);
  }
  co_return;
}

void ShareThumbnailView::OnDestroy() {
  engine::Behaviour::OnDestroy();
  shown_.reset();
}

/* ShareButtonGroup */

void ShareButtonGroup::AddButton(ShareButtonType buttonType) {
  // Adding a type twice keeps the first button, so SetShareButtons can be called again with
  // overlapping lists.
  for (const auto& b : shareButtons_) {
    if (b.buttonType == buttonType) return;
  }
  auto it = std::find_if(shareButtonTemplates_.begin(), shareButtonTemplates_.end(),
                         [buttonType](const ShareButtonTemplate& t) { return t.buttonType == buttonType; });
  // A type without a template is skipped silently. With the templates of BuildTemplate, asking for
  // Facebook, Instagram or Weibo adds no button.
  if (it == shareButtonTemplates_.end() || !it->make) return;
  engine::Button* button = it->make(&object());
  if (!button) return;
  const ShareType shareType = ButtonTypeToShareType(buttonType);
  // The listener emits the share type, not the button type, so a tap on the Android button arrives
  // as Other. AddTo ties the listener to this group, whose pointer it captures.
  button->onClick.AddListener([this, shareType] { onSelected_.OnNext(shareType); }).AddTo(this);
  shareButtons_.push_back({buttonType, button});
}

void ShareButtonGroup::SetButtonsInteractable(bool interactable) {
  for (auto& b : shareButtons_) {
    // The group holds references, not ownership; a button that has been destroyed yields null and
    // is passed over.
    if (auto* button = b.button.Get()) button->SetInteractable(interactable);
  }
}

/* ShareDialog */

void ShareDialog::OnCreate() {
  Dialog::OnCreate();
  if (auto* group = shareButtonGroup_.Get()) {
    // The task is not awaited here, so it gets the dialog's destroy token: destroying the dialog
    // cancels a share still under way.
    group->OnSelectedShareButton()
        .Subscribe([this](ShareType type) { OnSelectedAsync(type, DestroyToken()).Forget(); })
        .AddTo(this);
  }
}

engine::Task<void> ShareDialog::OnSelectedAsync(ShareType shareType, engine::CancellationToken ct) {
  try {
    auto sharing = Share(shareType, ct);
    const ShareResult result = co_await sharing;
    if (result.IsSucceed()) {
      // Only a tweet closes the dialog.
      if (shareType == ShareType::Twitter) Close();
      co_return;
    }
    // Read after the share has ended, so a language change during the wait is respected.
    const LanguageType language = languages_->GetLanguage();
    auto showing = ShowResultMessageDialog(ShareDialogConstants::GetShareResultMessage(language, result), ct);
    co_await showing;
  } catch (const engine::OperationCanceledException&) {
    // The dialog is gone with its token; nothing of it is touched.
  }
}

void ShareDialog::SetTitle(const std::string& title) {
  if (auto* label = titleText_.Get()) label->SetText(title);
}

void ShareDialog::SetDescription(const std::string& text) {
  if (auto* label = descriptionText_.Get()) {
    label->SetText(text);
    // The label's parent is switched, not the label alone, so an empty text hides the whole box.
    // BuildTemplate therefore gives the description a box of its own; a label placed directly in
    // the body would take the body with it.
    if (auto* parent = label->object().transform().parent()) parent->owner()->SetActive(!text.empty());
  }
}

void ShareDialog::SetShareMessage(std::optional<ShareMessage> message) {
  shareMessage_ = std::move(message);
  if (!shareMessage_) return;
  SetDescription(shareMessage_->ToString());
  // An empty image path is passed on deliberately, since SetThumbnail then removes the thumbnail
  // of an earlier message.
  SetThumbnail(shareMessage_->ImageFilePath, DestroyToken()).Forget();
}

void ShareDialog::SetShareButtons(const std::vector<ShareType>& shareTypes) {
  if (auto* group = shareButtonGroup_.Get()) {
    for (ShareType type : shareTypes) group->AddButton(type);
  }
}

engine::Task<void> ShareDialog::SetThumbnail(std::string filePath, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (filePath.empty()) {
    if (auto* view = thumbnailView_.Get()) engine::Destroy(&view->object());
    // Cleared at once, so a later call with a path builds a new view and does not reuse the one
    // being destroyed.
    thumbnailView_ = nullptr;
    co_return;
  }
  // The view is made on first need and kept for later images. Its frame carries both the view and
  // the image it draws into, so destroying the frame removes both.
  if (!thumbnailView_) {
    auto* contents = contents_.Get();
    if (!contents) co_return;
    auto* frame = dialog_templates::MakeRect("Thumbnail", contents);
    dialog_templates::Rect(frame).SetSizeDelta({300, 300});
    auto* view = frame->AddComponent<ShareThumbnailView>();
    view->SetThumbnailImage(frame->AddComponent<engine::RawImage>());
    thumbnailView_ = view;
  }
  auto loading = thumbnailView_->SetThumbnail(filePath, ct);
  co_await loading;
}

engine::Task<ShareResult> ShareDialog::Share(ShareType shareType, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (shareType == ShareType::Twitter) {
    auto tweeting = ShareByTwitter(ct);
    const TweetResult result = co_await tweeting;
    // A dialog destroyed during the post ends here with a cancellation, so OnSelectedAsync neither
    // closes it nor shows a message.
    ct.ThrowIfCancellationRequested();
    co_return ShareResult::CreateTwitterShareResult(result);
  }
  if (shareType == ShareType::Other) {
    ShareByNative();
    ct.ThrowIfCancellationRequested();
    co_return ShareResult::CreateNativeShareResult();
  }
  // Targets other than Twitter and Other do nothing and report type None, which IsSucceed counts
  // as a failure.
  co_return ShareResult{ShareType::None, TweetResult::SUCCEED};
}

engine::Task<TweetResult> ShareDialog::ShareByTwitter(engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto* tweeter = tweeter_;
  // Login comes before the buttons are disabled, so a refused login can return without having to
  // restore them.
  if (!tweeter->IsAuthorized()) {
    auto login = tweeter->AuthorizeByURLScheme(ct);
    const bool ok = co_await login;
    ct.ThrowIfCancellationRequested();
    if (!ok) co_return TweetResult::FAILED_UNAUTHENTICATED;
  }
  auto* group = shareButtonGroup_.Get();
  if (group) group->SetButtonsInteractable(false);
  // Bound to the dialog: the buttons come back whatever ends the post; a cancellation
  // (the dialog closed) leaves nothing to give them back to.
  engine::Ref<ShareButtonGroup> groupRef(group);
  TweetResult result = TweetResult::FAILED_UNDEFINED;
  try {
    auto posting = tweeter->TweetByInternalApp(shareMessage_ ? shareMessage_->ToTweetMessage() : ShareTweet{}, ct);
    // The group may be destroyed during this wait, which is why the code after it goes through
    // groupRef and not the plain pointer.
    result = co_await posting;
  } catch (...) {
    if (auto* g = groupRef.Get()) g->SetButtonsInteractable(true);
    // Rethrown so that a cancellation still reaches the handler in OnSelectedAsync.
    throw;
  }
  if (auto* g = groupRef.Get()) g->SetButtonsInteractable(true);
  ct.ThrowIfCancellationRequested();
  co_return result;
}

bool ShareDialog::ShareByNative() {
  // Without a stored message the share sheet is called with empty texts. The hash tag travels in
  // its own list, not appended to the text as in ToString.
  const ShareMessage message = shareMessage_.value_or(ShareMessage("", "", "", ""));
  std::vector<std::string> tags;
  if (!message.HashTag.empty()) tags.push_back(message.HashTag);
  native_->Share(message.Message, message.Url, message.ImageFilePath, tags, {});
  return true;
}

engine::Task<void> ShareDialog::ShowResultMessageDialog(ShareResultMessage message, engine::CancellationToken ct) {
  // Stops the default message of a failed lookup from opening a blank dialog.
  if (message.Title.empty() && message.Message.empty()) co_return;
  ct.ThrowIfCancellationRequested();
  auto load = dialogs_->LoadDialogAsync<MessageDialog>(nullptr, ct);
  MessageDialog* dialog = co_await load;
  if (!dialog) co_return;
  ct.ThrowIfCancellationRequested();
  dialog->SetRawTitle(message.Title);
  dialog->SetRawMessage(message.Message);
  dialog->Show();
}

// Builds the dialog's object tree in code. The button group starts out empty: it receives makers,
// and buttons appear only when SetShareButtons asks for them.
engine::SceneObject* ShareDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShareDialog>(parent, "ShareDialog", [](ShareDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({700, 720});
    auto text = [](engine::SceneObject* parent, const char* name, engine::Vector2 at, engine::Vector2 size, float fontSize) {
      auto* o = MakeRect(name, parent);
      Rect(o).SetAnchoredPosition(at);
      Rect(o).SetSizeDelta(size);
      auto* label = o->AddComponent<engine::Label>();
      label->SetColor(kTextColor);
      label->SetFontSize(fontSize);
      label->SetAlignment(engine::Alignment::MiddleCenter);
      label->SetRaycastTarget(false);
      return label;
    };
    auto* titleBox = MakeRect("TitleBox", &body);
    Rect(titleBox).SetAnchoredPosition({0, 300});
    auto* title = text(titleBox, "Title", {0, 0}, {600, 60}, 36);
    auto* descriptionBox = MakeRect("DescriptionBox", &body);
    Rect(descriptionBox).SetAnchoredPosition({0, 210});
    auto* description = text(descriptionBox, "Description", {0, 0}, {620, 100}, 26);
    auto* contents = MakeRect("Contents", &body);
    Rect(contents).SetAnchoredPosition({0, 0});
    auto* buttons = MakeRect("ShareButtons", &body);
    Rect(buttons).SetAnchoredPosition({0, -270});
    Rect(buttons).SetSizeDelta({620, 90});
    // Lays out the buttons the group adds as children of this object. Two of 260 with a spacing of
    // 20 take 540 of the 620 width; a third would need 820.
    auto* row = buttons->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetChildAlignment(engine::Alignment::MiddleCenter);
    auto* group = buttons->AddComponent<ShareButtonGroup>();
    auto make = [](const char* name, const char* key) {
      // The maker runs later, in AddButton, and keeps bare character pointers, so name and key
      // must outlive this function; string literals do.
      return [name, key](engine::SceneObject* parent) {
        auto* button = MakeButton(name, parent, {0, 0});
        Rect(&button->object()).SetSizeDelta({260, 80});
        auto* label = MakeRect("Text", &button->object());
        Stretch(label);
        auto* t = label->AddComponent<engine::Label>();
        t->SetColor(engine::Color::White());
        t->SetFontSize(28);
        t->SetAlignment(engine::Alignment::MiddleCenter);
        t->SetRaycastTarget(false);
        label->AddComponent<LocalizedText>()->SetKey(key);
        return button;
      };
    };
    group->SetTemplates({{ShareButtonType::Twitter, make("TwitterButton", "SHARE_DIALOG_TWITTER")},
                         {ShareButtonType::Android, make("AndroidButton", "SHARE_DIALOG_OTHER")}});
    // OnCreate subscribes to the group only if it is set, so the parts must be in place before it
    // runs, or taps have no effect.
    dialog.SetParts(group, title, description, contents);
  });
}

}  // namespace hv
