#pragma once
// The screenshot's share dialog and its vocabulary. ScreenShotShareDialog shows a
// title, the picture and one button per share target its opener asks for, and reports
// the taps; its presenter (ScreenShotSharePresenter) carries the targets out.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::ScreenShotShareDialog>(nullptr, ct);
//   if (!dialog) co_return;                          // one is open or loading
//   dialog->SetTitle(text);
//   dialog->SetThumbnail(path);
//   dialog->SetShareButtons({ShareType::Twitter, ShareType::Download, ShareType::Other});
//   dialog->Show();
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Services/Widgets/LoadingView.h"
#include "Core/Services/Widgets/ThumbnailView.h"
#include "Core/Services/Widgets/ToastView.h"
#include "Localize/LanguageType.h"
#include "View/UI/Dialog.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

// The preset share dialog of the game framework has its own types of these names: these
// live in a namespace of their own, so that the two never meet in one program.
namespace screenshot_share {

class ShareDialogConstants {
 public:
  enum class ShareType : std::int32_t { None = 0, Facebook = 1, Twitter = 2, Instagram = 3, Weibo = 4, Download = 6, Other = 7 };
};

struct ShareResult {
  ShareDialogConstants::ShareType shareType = ShareDialogConstants::ShareType::None;
  static ShareResult CreateNativeShareResult() { return {ShareDialogConstants::ShareType::Other}; }
  bool IsSucceed() const { return shareType == ShareDialogConstants::ShareType::Other; }
  bool operator==(const ShareResult&) const = default;
};

struct ShareResultMessage {
  ShareResult shareResult;
  LanguageType languageType{};
  std::string title;
  std::string message;
};

// The result messages by language and result; none are defined, so every look-up
// answers the empty record.
ShareResultMessage GetShareResultMessage(LanguageType languageType, ShareResult shareResult);

class ShareButtonGroup : public engine::Behaviour {
 public:
  enum class ButtonType : std::int32_t { Facebook = 0, Twitter = 1, Instagram = 2, Weibo = 3, IOS = 4, Android = 5, Download = 6 };

  struct ShareButtonKeyValue {
    ButtonType buttonType = ButtonType::Facebook;
    engine::Ref<engine::Button> button;
  };

  static ButtonType ShareTypeToButtonType(ShareDialogConstants::ShareType type);
  static ShareDialogConstants::ShareType ButtonTypeToShareType(ButtonType type);

  void AddTemplate(ButtonType type, engine::Button* button) { shareButtonTemplates_.push_back({type, button}); }
  // One button per type, in the order added; a type without a template gets none.
  void AddButton(ShareDialogConstants::ShareType shareType);
  bool IsExistButton(ButtonType type) const;
  const std::vector<ShareButtonKeyValue>& ShareButtons() const { return shareButtons_; }
  engine::Observable<ShareDialogConstants::ShareType> OnSelectedShareButton() const {
    return onSelectedShareButtonSubject_.AsObservable();
  }

 private:
  std::vector<ShareButtonKeyValue> shareButtonTemplates_;
  std::vector<ShareButtonKeyValue> shareButtons_;
  engine::Subject<ShareDialogConstants::ShareType> onSelectedShareButtonSubject_;
};

}  // namespace screenshot_share

using screenshot_share::GetShareResultMessage;
using screenshot_share::ShareButtonGroup;
using screenshot_share::ShareDialogConstants;
using screenshot_share::ShareResult;
using screenshot_share::ShareResultMessage;

// Asks for the gallery permission in the device's settings.
// A dialog closed by its close button.
class ClosableDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  engine::Button* CloseButton() const { return closeButton_.Get(); }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  IVibrationService* vibration_ = nullptr;
};

class CameraRollDialog : public ClosableDialog {
 public:
  void SetOpenSettingButton(engine::Button* button) { openSettingButton_ = button; }
  engine::Button* OpenSettingButton() const { return openSettingButton_.Get(); }

 private:
  engine::Ref<engine::Button> openSettingButton_;
};

class ScreenShotShareDialog : public Dialog, public engine::Injectable {
 public:
  using ShareType = ShareDialogConstants::ShareType;
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  struct Parts {
    ShareButtonGroup* shareButtonGroup = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Label* titleText = nullptr;
    engine::Label* descriptionText = nullptr;
    engine::SceneObject* contents = nullptr;
    LoadingView* loadingViewTemplate = nullptr;
    ToastView* toastViewTemplate = nullptr;
  };
  void SetParts(const Parts& parts);

  void SetTitle(const std::string& title);
  void SetDescription(const std::string& description);
  // Loads the file into the thumbnail; its path is what the share targets act on.
  void SetThumbnail(const std::string& filePath);
  void SetThumbnail(std::shared_ptr<engine::Texture2D> texture);
  void SetShareButtons(const std::vector<ShareType>& shareTypes);

  // The share target of each tapped button (after its vibration).
  engine::Observable<ShareType> OnShareAsObservable() const { return onShare_.AsObservable(); }
  // The picture's file; empty until the thumbnail has read it, and for a texture.
  std::string ImagePath() const;
  void ShowLoading();
  void HideLoading();
  bool IsLoading() const { return static_cast<bool>(loadingViewInstance_); }
  void ShowToast(std::string message);

  ShareButtonGroup* Buttons() const { return shareButtonGroup_.Get(); }
  ThumbnailView* Thumbnail() const { return thumbnailView_.Get(); }
  engine::Label* Title() const { return titleText_.Get(); }

 protected:
  void OnCreate() override;

 private:
  ThumbnailView* EnsureThumbnailView();

  engine::Ref<ShareButtonGroup> shareButtonGroup_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::Label> descriptionText_;
  engine::Ref<engine::SceneObject> contents_;
  engine::Ref<LoadingView> loadingViewTemplate_;
  engine::Ref<ToastView> toastViewTemplate_;
  engine::Ref<ThumbnailView> thumbnailView_;
  engine::Ref<LoadingView> loadingViewInstance_;
  IVibrationService* vibration_ = nullptr;
  engine::Subject<ShareType> onShare_;
};

}  // namespace hv
