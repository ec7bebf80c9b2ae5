/*
 * Builds the share buttons an opener asks for and passes their taps outward. A tap goes from the
 * button copy to the group's subject, then to the dialog, which vibrates and emits the share type
 * on onShare_; carrying out the share is left to the subscriber. OnCreate binds the listeners once
 * from the stored parts, so SetParts has to come before it. The thumbnail frame is made on first
 * use, and at most one loading view is held at a time.
 */
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"


namespace hv {

ShareResultMessage screenshot_share::GetShareResultMessage(LanguageType, ShareResult) { return {}; }

// The two enums number their members differently (Twitter is 2 as a share type and 1 as a button
// type), so a cast would pick the wrong button.
ShareButtonGroup::ButtonType ShareButtonGroup::ShareTypeToButtonType(ShareDialogConstants::ShareType type) {
  using S = ShareDialogConstants::ShareType;
  switch (type) {
    case S::Facebook: return ButtonType::Facebook;
    case S::Twitter: return ButtonType::Twitter;
    case S::Instagram: return ButtonType::Instagram;
    case S::Weibo: return ButtonType::Weibo;
    case S::Download: return ButtonType::Download;
    // Other and None both fall through to the Android button, which serves as the general share
    // button here.
    case S::Other:
    case S::None: break;
  }
  return ButtonType::Android;
}

// Not an exact inverse of ShareTypeToButtonType: None becomes Android there and comes back from
// here as Other.
ShareDialogConstants::ShareType ShareButtonGroup::ButtonTypeToShareType(ButtonType type) {
  using S = ShareDialogConstants::ShareType;
  switch (type) {
    case ButtonType::Facebook: return S::Facebook;
    case ButtonType::Twitter: return S::Twitter;
    case ButtonType::Instagram: return S::Instagram;
    case ButtonType::Weibo: return S::Weibo;
    case ButtonType::Download: return S::Download;
    case ButtonType::IOS:
    case ButtonType::Android: break;
  }
  return S::Other;
}

// An entry counts only while its button reference is set, so a type whose button is gone can be
// added again.
bool ShareButtonGroup::IsExistButton(ButtonType type) const {
  for (const auto& b : shareButtons_) {
    if (b.buttonType == type && b.button) return true;
  }
  return false;
}

// Duplicates are judged by button type, not share type: Other after None adds nothing, since both
// map to Android.
void ShareButtonGroup::AddButton(ShareDialogConstants::ShareType shareType) {
  const ButtonType type = ShareTypeToButtonType(shareType);
  if (IsExistButton(type)) return;
  engine::Button* original = nullptr;
  for (const auto& t : shareButtonTemplates_) {
    if (t.buttonType == type) {
      // The first template registered for a type wins.
      original = t.button.Get();
      break;
    }
  }
  if (!original) return;
  auto* copy = engine::Instantiate(original, &object());
  // The copy is switched on explicitly, so the template itself can stay inactive.
  copy->object().SetActive(true);
  // The tap reports the type mapped back from the button, so a button asked for as None reports
  // Other.
  const ShareDialogConstants::ShareType back = ButtonTypeToShareType(type);
  copy->onClick.AddListener([this, back] { onSelectedShareButtonSubject_.OnNext(back); }).AddTo(this);
  shareButtons_.push_back({type, copy});
}

void ClosableDialog::OnCreate() {
  Dialog::OnCreate();
  // The button is looked up only here, so SetCloseButton has to be called before the dialog is
  // created; one set later gets no listener.
  if (engine::Button* close = closeButton_.Get()) {
    close->onClick
        .AddListener([this] {
          if (vibration_) vibration_->Vibrate(VibrationType::Selection);
          Close();
        })
        .AddTo(this);
  }
}

// There is no thumbnail view among the parts, because EnsureThumbnailView makes it inside
// contents.
void ScreenShotShareDialog::SetParts(const Parts& parts) {
  shareButtonGroup_ = parts.shareButtonGroup;
  closeButton_ = parts.closeButton;
  titleText_ = parts.titleText;
  descriptionText_ = parts.descriptionText;
  contents_ = parts.contents;
  loadingViewTemplate_ = parts.loadingViewTemplate;
  toastViewTemplate_ = parts.toastViewTemplate;
}

void ScreenShotShareDialog::OnCreate() {
  Dialog::OnCreate();
  if (engine::Button* close = closeButton_.Get()) {
    close->onClick
        .AddListener([this] {
          if (vibration_) vibration_->Vibrate(VibrationType::Selection);
          Close();
        })
        .AddTo(this);
  }
  // A tap only vibrates and is passed on; the dialog stays open and starts no share itself.
  if (ShareButtonGroup* group = shareButtonGroup_.Get()) {
    group->OnSelectedShareButton()
        .Subscribe([this](ShareType type) {
          if (vibration_) vibration_->Vibrate(VibrationType::Selection);
          onShare_.OnNext(type);
        })
        .AddTo(this);
  }
}

void ScreenShotShareDialog::SetTitle(const std::string& title) {
  if (engine::Label* label = titleText_.Get()) {
    label->SetText(title);
    // The label's parent is treated as its frame, so an empty title hides the whole frame and a
    // later non-empty one brings it back.
    if (engine::Transform* frame = label->transform().parent()) frame->object().SetActive(!title.empty());
  }
}

void ScreenShotShareDialog::SetDescription(const std::string& description) {
  if (engine::Label* label = descriptionText_.Get()) {
    label->SetText(description);
    if (engine::Transform* frame = label->transform().parent()) frame->object().SetActive(!description.empty());
  }
}

ThumbnailView* ScreenShotShareDialog::EnsureThumbnailView() {
  // Also answers null when there are no contents to hold the frame, in which case both
  // SetThumbnail overloads do nothing.
  if (thumbnailView_ || !contents_) return thumbnailView_.Get();
  // Made once, in the middle of the contents, on the first picture of either kind. The
  // frame starts square at the contents' width: the thumbnail's fit narrows it along the
  // picture's short side, so a 16:9 picture fills 16:9 contents.
  auto* o = engine::SceneObject::Create<engine::RectTransform>("ThumbnailView", contents_.Get());
  auto* rect = engine::RectTransform::Of(o);
  const auto* area = engine::RectTransform::Of(contents_.Get());
  // Contents 1600 wide and 900 high give a 1600 by 1600 frame, which the fit narrows to 1600 by
  // 900 for a 16:9 picture.
  const float side = area ? area->rect().width : 0.f;
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({side, side});
  auto* raw = o->AddComponent<engine::RawImage>();
  // The picture is display only and must not catch taps.
  raw->SetRaycastTarget(false);
  auto* view = o->AddComponent<ThumbnailView>();
  // The image is handed over before the view is returned, because callers set a picture on it
  // straight away.
  view->SetRawImage(raw);
  thumbnailView_ = view;
  return view;
}

void ScreenShotShareDialog::SetThumbnail(const std::string& filePath) {
  // The load runs on unawaited under the view's own destroy token, so the caller gets control back
  // before the picture is there and receives no error from the load.
  if (ThumbnailView* view = EnsureThumbnailView()) view->SetThumbnail(filePath, view->DestroyToken()).Forget();
}

void ScreenShotShareDialog::SetThumbnail(std::shared_ptr<engine::Texture2D> texture) {
  if (ThumbnailView* view = EnsureThumbnailView()) view->SetThumbnail(std::move(texture));
}

// Only adds: buttons from an earlier call stay. With templates for both, {Twitter, Twitter,
// Download} gives two buttons.
void ScreenShotShareDialog::SetShareButtons(const std::vector<ShareType>& shareTypes) {
  if (ShareButtonGroup* group = shareButtonGroup_.Get()) {
    for (ShareType t : shareTypes) group->AddButton(t);
  }
}

std::string ScreenShotShareDialog::ImagePath() const {
  const ThumbnailView* view = thumbnailView_.Get();
  return view ? view->ThumbnailFilepath() : std::string();
}

void ScreenShotShareDialog::ShowLoading() {
  // A second call while a loading view is up does nothing, so one HideLoading is enough however
  // often this was called.
  if (LoadingView* loading = loadingViewTemplate_.Get(); loading && !loadingViewInstance_) {
    loadingViewInstance_ = loading->Show(nullptr);
  }
}

void ScreenShotShareDialog::HideLoading() {
  if (LoadingView* live = loadingViewInstance_.Get()) live->Close();
  // Cleared at once, so IsLoading turns false and the next ShowLoading can open a new view.
  loadingViewInstance_ = nullptr;
}

void ScreenShotShareDialog::ShowToast(std::string message) {
  // Without a toast template the message is dropped silently.
  if (ToastView* toast = toastViewTemplate_.Get()) toast->ShowAsync(std::move(message)).Forget();
}

}  // namespace hv
