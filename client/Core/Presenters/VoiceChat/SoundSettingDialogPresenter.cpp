/*
 * Shows one side of a two-sided settings dialog at a time and opens two dialogs: the list of mic
 * modes and the sound settings themselves. The parts come in through SetParts, which has to run
 * before OnStart, because OnStart subscribes only to the parts it finds then. Tab events go on to
 * OnSelectTab, and a click on the mic cell starts OpenMicModesAsync, which reads and writes the
 * stored mode through SettingsService.
 */
#include "Core/Presenters/VoiceChat/SoundSettingDialogPresenter.h"

#include "Base/Settings/SettingsService.h"
#include "Core/Service/Shared/AVPlayerService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"

namespace hv {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

engine::Task<void> LoadAndShowSoundSettingsAsync() {
  // The empty second argument stands where the mic mode list passes its DestroyToken, so
  // destroying the button that began this load does not cancel it.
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
  micModeSetting_ = parts.micModeSetting;
}

void SoundSettingDialogPresenter::OnStart() {
  if (auto* tabs = switchSoundActiveTab_.Get()) {
    tabs->OnSelectTab().Subscribe([this](SwitchSoundActiveTab::TabType tab) { OnSelectTab(tab); }).AddTo(this);
  }
  if (auto* modes = micModeSetting_.Get()) {
    modes->OnClickedAsObservable().Subscribe([this](engine::Unit) { OpenMicModesAsync().Forget(); }).AddTo(this);
  }
  HideMicTableNextFrame().Forget();
}

engine::Task<void> SoundSettingDialogPresenter::OpenMicModesAsync() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<MicModeSettingDialog>(nullptr, DestroyToken());
  MicModeSettingDialog* dialog = co_await loading;
  if (!dialog) co_return;
  auto* settings = ServiceLocator::Get<SettingsService>();
  // With nothing stored yet, the fallback is the string of Default, so the list still opens with a
  // mode marked.
  dialog->SetSelectedMode(
      MicMode::ToEnum(settings->GetString(SettingsKey::MicMode, MicMode::ToString(MicMode::Type::Default))));
  dialog->OnPickAsObservable()
      .Subscribe([](MicMode::Type mode) {
        ServiceLocator::Get<SettingsService>()->SetString(SettingsKey::MicMode, MicMode::ToString(mode));
      })
      .AddTo(dialog);
  // This handler uses the presenter, so it ends with the presenter, while the pick handler above
  // captures nothing and ends with the dialog. The cell is looked up again because it may be gone
  // by the time the list closes.
  dialog->OnCloseAsObservable()
      .Subscribe([this](const engine::Unit&) {
        if (auto* modes = micModeSetting_.Get()) modes->UpdateCurrentDeviceText();
      })
      .AddTo(this);
  dialog->Show();
}

engine::Task<void> SoundSettingDialogPresenter::HideMicTableNextFrame() {
  // The mic cells wake first (their values read from the store), then the side hides.
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  SetActive(micSettingTableView_, false);
}

void SoundSettingDialogPresenter::OnSelectTab(SwitchSoundActiveTab::TabType tabType) {
  // None has to leave here: further down, whatever is not Mic counts as the speaker side.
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
