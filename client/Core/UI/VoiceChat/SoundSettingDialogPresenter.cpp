#include "Core/UI/VoiceChat/SoundSettingDialogPresenter.h"

#include "AV/AudioService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"

namespace hv {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

engine::Task<void> LoadAndShowSoundSettingsAsync(DialogService* dialogs) {
  auto loading = dialogs->LoadDialogAsync<SoundSettingsDialog>(nullptr, {});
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
  micModeSetting_ = parts.micModeSetting;
  micVolumeSetting_ = parts.micVolumeSetting;
  audioMute_ = parts.audioMute;
}

void SoundSettingDialogPresenter::OnStart() {
  if (auto* tabs = switchSoundActiveTab_.Get()) {
    tabs->OnSelectTab().Subscribe([this](SwitchSoundActiveTab::TabType tab) { OnSelectTab(tab); }).AddTo(this);
  }
  if (auto* modes = micModeSetting_.Get()) {
    modes->OnClickedAsObservable().Subscribe([this](engine::Unit) { OpenMicModesAsync().Forget(); }).AddTo(this);
  }
  if (auto* volume = micVolumeSetting_.Get()) {
    // The change event shows the stored value (on every view of the setting).
    volume->OnVolumeChangedAsObservable()
        .Subscribe([this](float value) { Settings().SetFloat(SettingsKey::MicVolume, value); })
        .AddTo(this);
  }
  ShowMicVolume();
  ShowMicMode();
  Settings()
      .OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        if (e.Key.Is(SettingsKey::MicVolume)) ShowMicVolume();
        if (e.Key.Is(SettingsKey::MicMode)) ShowMicMode();
      })
      .AddTo(this);
  if (auto* mute = audioMute_.Get()) {
    const bool isMute = Settings().GetBool(SettingsKey::AllSoundMute, false);
    ApplyMute(isMute);
    mute->OnMuteChosenAsObservable().Subscribe([this](bool on) { ApplyMute(on); }).AddTo(this);
    mute->SetToggle(isMute);
  }
  HideMicTableNextFrame().Forget();
}

void SoundSettingDialogPresenter::ShowMicVolume() {
  if (auto* volume = micVolumeSetting_.Get()) {
    volume->Show(Settings().GetFloat(SettingsKey::MicVolume, MicVolumeSetting::VolumeDefault));
  }
}

void SoundSettingDialogPresenter::ShowMicMode() {
  if (auto* modes = micModeSetting_.Get()) {
    modes->ShowModeName(
        MicMode::Localize(Settings().GetString(SettingsKey::MicMode, MicMode::ToString(MicMode::Type::Default)),
                          *language_, *texts_));
  }
}

void SoundSettingDialogPresenter::ApplyMute(bool isMute) {
  if (auto* mute = audioMute_.Get()) mute->SetMuteState(isMute);
  auto* audio = audio_;
  audio->SetBGMMute(isMute);
  audio->SetSEMute(isMute);
  auto& settings = Settings();
  settings.SetBool(SettingsKey::VoiceMute, isMute);
  settings.SetBool(SettingsKey::ScreenMute, isMute);
  settings.SetBool(SettingsKey::AllSoundMute, isMute);
}

engine::Task<void> SoundSettingDialogPresenter::OpenMicModesAsync() {
  auto loading = dialogs_->LoadDialogAsync<MicModeSettingDialog>(nullptr, DestroyToken());
  MicModeSettingDialog* dialog = co_await loading;
  if (!dialog) co_return;
  dialog->SetSelectedMode(
      MicMode::ToEnum(Settings().GetString(SettingsKey::MicMode, MicMode::ToString(MicMode::Type::Default))));
  dialog->OnPickAsObservable()
      .Subscribe([settings = settings_](MicMode::Type mode) {
        settings->SetString(SettingsKey::MicMode, MicMode::ToString(mode));
      })
      .AddTo(dialog);
  dialog->OnCloseAsObservable().Subscribe([this](const engine::Unit&) { ShowMicMode(); }).AddTo(this);
  dialog->Show();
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
  player_->Tap();
  LoadAndShowSoundSettingsAsync(dialogs_).Forget();
}

}  // namespace hv
