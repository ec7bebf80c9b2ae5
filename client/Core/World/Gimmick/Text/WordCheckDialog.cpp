#include "Core/World/Gimmick/Text/WordCheckDialog.h"

#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Media/NFTService.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void WordCheckDialog::OnCreate() {
  Dialog::OnCreate();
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
  for (const auto& texture : textures_) texture->Destroy();
  textures_.clear();
  Dialog::OnDestroy();
}

void WordCheckDialog::Own(std::shared_ptr<engine::Texture2D> texture) {
  if (texture) textures_.push_back(std::move(texture));
}

std::optional<OptionMasterData::Info> WordCheckDialog::GetInfo(const std::string& id) const {
  if (!areaMasterData_ || !areaMasterData_->optionMasterData) return std::nullopt;
  const OptionMasterData::Info* info = areaMasterData_->optionMasterData->GetInfo(id, AreaOptions::WordCheck);
  return info ? std::optional<OptionMasterData::Info>(*info) : std::nullopt;
}

engine::Task<void> WordCheckDialog::Init(std::shared_ptr<const AreaMasterData> areaMasterData, std::string id,
                                         std::string switchId) {
  switchId_ = std::move(switchId);
  areaMasterData_ = std::move(areaMasterData);
  info_ = GetInfo(id);
  if (!info_) {
    engine::Destroy(&object());
    co_return;
  }
  auto texture = SetTexture(*info_);
  co_await texture;
  if (engine::Label* title = titleLabel_.Get()) title->SetText(info_->data.title);
  if (engine::Label* message = messageLabel_.Get()) message->SetText(info_->data.message);
  if (engine::Label* label = confirmButtonLabel_.Get()) label->SetText(info_->data.button_text);
}

engine::Task<void> WordCheckDialog::SetTexture(OptionMasterData::Info info) {
  auto load = GetTexture(info.data.image_url);
  std::shared_ptr<engine::Texture2D> texture = co_await load;
  if (!texture) co_return;
  Own(texture);
  if (engine::RawImage* image = image_.Get()) image->SetTexture(texture);
}

engine::Task<std::shared_ptr<engine::Texture2D>> WordCheckDialog::GetTexture(std::string url) {
  if (!areaMasterData_) co_return nullptr;
  std::optional<std::string> resolved;
  try {
    resolved = areaMasterData_->TryResolveRelative_AbsolutePath(url);
  } catch (const engine::FormatException& e) {
    // An image that cannot be resolved leaves the image area as it is.
    engine::Debug::LogWarning("WordCheckDialog: image {} not shown: {}", url, e.what());
    co_return nullptr;
  }
  if (!resolved || resolved->empty()) co_return nullptr;
  auto load = ServiceLocator::Get<NFTService>()->CreateTexture2DAsync(*resolved, DestroyToken());
  co_return co_await load;
}

void WordCheckDialog::OnClickConfirmButton() {
  if (!info_) return;
  const engine::InputField* field = inputField_.Get();
  const std::string typed = field ? field->text() : std::string();
  auto& switches = *ServiceLocator::Get<SwitchGimmickManager>();
  if (!IsCorrect(typed, info_->data.correct)) {
    IncorrectPassword().Forget();
    return;
  }
  switches.SetSwitchState(switchId_, true);
  ShowFeedback(info_->data.feedback.ok, /*closeWithIt=*/true).Forget();
}

engine::Task<void> WordCheckDialog::IncorrectPassword() {
  // A wrong word also undoes an earlier right one.
  ServiceLocator::Get<SwitchGimmickManager>()->SetSwitchState(switchId_, false);
  if (!info_) co_return;
  auto feedback = ShowFeedback(info_->data.feedback.ng, /*closeWithIt=*/false);
  co_await feedback;
}

engine::Task<void> WordCheckDialog::ShowFeedback(OptionMasterData::Feedback::Data feedback, bool closeWithIt) {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<CustomizableCommonDialog>(nullptr, DestroyToken());
  CustomizableCommonDialog* dialog = co_await load;
  if (!dialog) co_return;
  engine::Ref<CustomizableCommonDialog> dialogRef(dialog);
  dialog->SetEnabledCancelButton(false);
  dialog->SetRawTitle(feedback.title);
  dialog->SetRawMessage(feedback.message);
  auto icon = GetTexture(feedback.image_url);
  std::shared_ptr<engine::Texture2D> texture = co_await icon;
  dialog = dialogRef.Get();
  if (!dialog) co_return;
  Own(texture);
  dialog->SetIconTexture(texture);
  dialog->SetOkButtonText(feedback.button_text);
  // The feedback closes itself on its decision.
  dialog->OnDecidedAsObservable()
      .Subscribe([dialogRef](bool) {
        if (CustomizableCommonDialog* d = dialogRef.Get()) d->Close();
      })
      .AddTo(dialog);
  if (closeWithIt) {
    dialog->OnClosedAsObservable().Subscribe([this](Dialog*) { Close(); }).AddTo(this);
  }
  dialog->Show();
}

}  // namespace hv
