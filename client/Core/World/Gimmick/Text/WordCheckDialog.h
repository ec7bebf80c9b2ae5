#pragma once
// WordCheckDialog: the dialog of a word-check gimmick. It shows the entry's title,
// message, button text and image, and raises the typed word when the player confirms;
// its opener (OpenWordCheckDialogGimmick) judges the word, turns the switch and shows
// the feedback. The close button closes it. Main thread only.

#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class WordCheckDialog : public Dialog {
 public:
  void SetTexts(const std::string& title, const std::string& message, const std::string& buttonText);
  // Shown in the image area; the dialog destroys the texture with itself.
  void SetImageTexture(std::shared_ptr<engine::Texture2D> texture);
  // Destroyed with the dialog: a texture shown elsewhere while the dialog is open.
  void KeepTexture(std::shared_ptr<engine::Texture2D> texture);
  // The typed word, as it is, at each confirm.
  engine::Observable<std::string> OnConfirmAsObservable() const { return onConfirm_.AsObservable(); }
  void OnClickConfirmButton();
  void OnClickCloseButton() { Close(); }

  /* TEMPLATE PARTS */
  void SetImage(engine::RawImage* image) { image_ = image; }
  void SetTitleLabel(engine::Label* label) { titleLabel_ = label; }
  void SetInputField(engine::InputField* field) { inputField_ = field; }
  void SetMessageLabel(engine::Label* label) { messageLabel_ = label; }
  void SetConfirmButton(engine::Button* button) { confirmButton_ = button; }
  void SetConfirmButtonLabel(engine::Label* label) { confirmButtonLabel_ = label; }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  engine::InputField* InputField() const { return inputField_.Get(); }
  engine::Button* ConfirmButton() const { return confirmButton_.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Subject<std::string> onConfirm_;
  std::vector<std::shared_ptr<engine::Texture2D>> textures_;
  engine::Ref<engine::RawImage> image_;
  engine::Ref<engine::Label> titleLabel_;
  engine::Ref<engine::InputField> inputField_;
  engine::Ref<engine::Label> messageLabel_;
  engine::Ref<engine::Button> confirmButton_;
  engine::Ref<engine::Label> confirmButtonLabel_;
  engine::Ref<engine::Button> closeButton_;
};

}  // namespace hv
