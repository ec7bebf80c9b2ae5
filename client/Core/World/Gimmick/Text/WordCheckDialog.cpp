/*
 * Connects the dialog's parts to its behaviour: OnStart wires the buttons, a confirm passes the
 * typed text to onConfirm_ without judging or closing, and OnDestroy destroys the textures
 * collected in textures_.
 */
#include "Core/World/Gimmick/Text/WordCheckDialog.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void WordCheckDialog::OnCreate() {
  Dialog::OnCreate();
  // Set after the base call, so nothing done there can overwrite it.
  IsOutsideTouchCloseEnabled = false;
}

void WordCheckDialog::OnStart() {
  Dialog::OnStart();
  if (engine::Button* confirm = confirmButton_.Get()) {
    confirm->onClick.AddListener([this] { OnClickConfirmButton(); }).AddTo(this);
  }
  if (engine::Button* close = closeButton_.Get()) {
    close->onClick.AddListener([this] { OnClickCloseButton(); }).AddTo(this);
  }
}

void WordCheckDialog::OnDestroy() {
  // No null check is needed, since KeepTexture lets no null in.
  for (const auto& texture : textures_) texture->Destroy();
  textures_.clear();
  Dialog::OnDestroy();
}

void WordCheckDialog::SetTexts(const std::string& title, const std::string& message, const std::string& buttonText) {
  if (engine::Label* label = titleLabel_.Get()) label->SetText(title);
  if (engine::Label* label = messageLabel_.Get()) label->SetText(message);
  if (engine::Label* label = confirmButtonLabel_.Get()) label->SetText(buttonText);
}

void WordCheckDialog::KeepTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (texture) textures_.push_back(std::move(texture));
}

void WordCheckDialog::SetImageTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return;
  // Kept even when there is no image part, so the texture is still destroyed with the dialog.
  KeepTexture(texture);
  if (engine::RawImage* image = image_.Get()) image->SetTexture(texture);
}

void WordCheckDialog::OnClickConfirmButton() {
  const engine::InputField* field = inputField_.Get();
  // Without an input field a confirm still raises an event, with an empty word.
  onConfirm_.OnNext(field ? field->text() : std::string());
}

}  // namespace hv
