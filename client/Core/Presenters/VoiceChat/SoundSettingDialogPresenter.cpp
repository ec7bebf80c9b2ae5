#include "Core/Presenters/VoiceChat/SoundSettingDialogPresenter.h"

#include "Core/Service/Shared/AVPlayerService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"

namespace hv {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

engine::Task<void> LoadAndShowSoundSettingsAsync() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<SoundSettingsDialog>(nullptr, {});
  SoundSettingsDialog* dialog = co_await loading;
  if (dialog) dialog->Show();
}

}  // namespace

void SoundSettingDialogPresenter::SetParts(const Parts& parts) {
  switchSoundActiveTab_ = parts.switchSoundActiveTab;
  micSettingActiveTab_ = parts.micSettingActiveTab;
  speakerSettingActiveTab_ = parts.speakerSettingActiveTab;
  micSettingTableView_ = parts.micSettingTableView;
  speakerSettingTableView_ = parts.speakerSettingTableView;
}

void SoundSettingDialogPresenter::OnStart() {
  if (auto* tabs = switchSoundActiveTab_.Get()) {
    tabs->OnSelectTab().Subscribe([this](SwitchSoundActiveTab::TabType tab) { OnSelectTab(tab); }).AddTo(this);
  }
  HideMicTableNextFrame().Forget();
}

engine::Task<void> SoundSettingDialogPresenter::HideMicTableNextFrame() {
  // The mic cells wake first (their values read from the store), then the side hides.
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  SetActive(micSettingTableView_, false);
}

void SoundSettingDialogPresenter::OnSelectTab(SwitchSoundActiveTab::TabType tabType) {
  if (tabType == SwitchSoundActiveTab::TabType::None) return;
  const bool mic = tabType == SwitchSoundActiveTab::TabType::Mic;
  SetActive(micSettingActiveTab_, mic);
  SetActive(micSettingTableView_, mic);
  SetActive(speakerSettingActiveTab_, !mic);
  SetActive(speakerSettingTableView_, !mic);
}

void OpenSoundSettingsDialog::OnStart() {
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { OpenSoundSettings(); }).AddTo(this);
}

void OpenSoundSettingsDialog::OpenSoundSettings() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  LoadAndShowSoundSettingsAsync().Forget();
}

}  // namespace hv
