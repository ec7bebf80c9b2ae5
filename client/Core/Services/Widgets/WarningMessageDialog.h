#pragma once
// WarningMessageDialog: an image, a title, a message and a main button; the caller
// supplies what the main button and the closing do. Both buttons vibrate and close,
// so on a main-button click the closing actions run before the main-button actions.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "View/UI/Dialog.h"

#include "engine/Render/Texture2D.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

class WarningMessageDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  // Completes at once.
  engine::Task<void> Init(std::shared_ptr<engine::Texture2D> texture, std::string title, std::string message,
                          std::string mainButtonText);
  // Each call adds one more handler of every later main-button click.
  void SetMainButtonEvent(std::function<void()> action);
  // Runs on each closed event, which fires as closing starts.
  void SetCloseEvent(std::function<void()> action);

  /* TEMPLATE PARTS */
  void SetRawImage(engine::RawImage* image) { rawImage_ = image; }
  void SetTitleText(engine::Label* label) { titleText_ = label; }
  void SetMessageText(engine::Label* label) { messageText_ = label; }
  void SetMainButtonText(engine::Label* label) { mainButtonText_ = label; }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  void SetMainButton(engine::Button* button) { mainButton_ = button; }

 protected:
  void OnCreate() override;

 private:
  IVibrationService* vibration_ = nullptr;
  engine::Ref<engine::RawImage> rawImage_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::Label> messageText_;
  engine::Ref<engine::Label> mainButtonText_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> mainButton_;
};

}  // namespace hv
