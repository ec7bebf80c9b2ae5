#pragma once
// CustomizableCommonDialog: the OK/cancel dialog of confirmations and notices, with an
// icon picked from an authored table, renamable buttons and an optional cancel button.
// Callers set the texts through RawTitle and RawMessage before showing.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "View/UI/OkCancelDialog.h"

#include "engine/Render/Texture2D.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class CustomizableCommonDialog : public OkCancelDialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  // There is no value 1.
  enum class IconType : int32_t { OvraIcon = 0, AppQuit = 2, LogOut = 3, SmartDevice = 4, Ad = 5, Success = 6 };

  struct IconData {
    IconType iconType = IconType::OvraIcon;
    std::shared_ptr<engine::Texture2D> texture;
  };

  std::string OkButtonText() const;
  void SetOkButtonText(const std::string& text);
  std::string CancelButtonText() const;
  void SetCancelButtonText(const std::string& text);

  void SetEnabledCancelButton(bool enabled);
  void SetEnabledCloseButton(bool enabled);
  // The first table entry of the type; the icon stays as it is when there is none.
  void SetIconType(IconType iconType);
  void SetIconTexture(std::shared_ptr<engine::Texture2D> texture);

  /* TEMPLATE PARTS */
  void SetIconRawImage(engine::RawImage* image) { iconRawImage_ = image; }
  engine::RawImage* IconRawImage() const { return iconRawImage_.Get(); }
  void SetIconDataArray(std::vector<IconData> icons) { iconDataArray_ = std::move(icons); }
  void SetOkButtonLabel(engine::Label* label) { okButtonText_ = label; }
  void SetCancelButtonLabel(engine::Label* label) { cancelButtonText_ = label; }

 protected:
  void OnCloseButtonClicked(engine::Unit unit) override;

 private:
  IVibrationService* vibration_ = nullptr;
  engine::Ref<engine::RawImage> iconRawImage_;
  std::vector<IconData> iconDataArray_;
  engine::Ref<engine::Label> okButtonText_;
  engine::Ref<engine::Label> cancelButtonText_;
};

}  // namespace hv
