#pragma once
// SoundSettingDialogPresenter: the sound-settings dialog. The dialog opens on the
// speaker side; the mic tab shows the mic table and its marker, the speaker tab the
// other pair. The controls write the settings store and show its values as they
// change: the mic volume; the mic mode, whose cell opens the list of modes (a pick is
// stored at once, the cell relabels when the list closes); the all-sound mute, which
// mutes music and effects and is stored under VoiceMute, ScreenMute and AllSoundMute.
// OpenSoundSettingsDialog: a scene button that opens the dialog.
// Main thread only.

#include "AV/AudioService.h"
#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/VoiceChat/SoundSettingViews.h"
#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

namespace hv {

class SoundSettingDialogPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<AudioService>, AppService<DialogService>,
            AppService<LanguageService>, AppService<ILocalizationService>)
  void Construct(SettingsService* settings, AudioService* audio, DialogService* dialogs, LanguageService* language,
                 ILocalizationService* texts) {
    settings_ = settings;
    audio_ = audio;
    dialogs_ = dialogs;
    language_ = language;
    texts_ = texts;
  }
  struct Parts {
    SwitchSoundActiveTab* switchSoundActiveTab = nullptr;
    engine::SceneObject* micSettingActiveTab = nullptr;
    engine::SceneObject* speakerSettingActiveTab = nullptr;
    engine::SceneObject* micSettingTableView = nullptr;
    engine::SceneObject* speakerSettingTableView = nullptr;
    MicModeSetting* micModeSetting = nullptr;
    MicVolumeSetting* micVolumeSetting = nullptr;
    AudioMuteView* audioMute = nullptr;
  };
  void SetParts(const Parts& parts);
  void OnSelectTab(SwitchSoundActiveTab::TabType tabType);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> HideMicTableNextFrame();
  engine::Task<void> OpenMicModesAsync();
  void ShowMicVolume();
  void ShowMicMode();
  void ApplyMute(bool isMute);

  engine::Ref<SwitchSoundActiveTab> switchSoundActiveTab_;
  engine::Ref<engine::SceneObject> micSettingActiveTab_;
  engine::Ref<engine::SceneObject> speakerSettingActiveTab_;
  engine::Ref<engine::SceneObject> micSettingTableView_;
  engine::Ref<engine::SceneObject> speakerSettingTableView_;
  engine::Ref<MicModeSetting> micModeSetting_;
  engine::Ref<MicVolumeSetting> micVolumeSetting_;
  engine::Ref<AudioMuteView> audioMute_;
  SettingsService* settings_ = nullptr;
  AudioService* audio_ = nullptr;
  DialogService* dialogs_ = nullptr;
  LanguageService* language_ = nullptr;
  ILocalizationService* texts_ = nullptr;

  SettingsService& Settings() const { return *settings_; }
};

class OpenSoundSettingsDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<AVPlayerService>, AppService<DialogService>)
  void Construct(AVPlayerService* player, DialogService* dialogs) {
    player_ = player;
    dialogs_ = dialogs;
  }
  void SetButton(engine::Button* button) { button_ = button; }
  void OpenSoundSettings();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
  AVPlayerService* player_ = nullptr;
  DialogService* dialogs_ = nullptr;
};

}  // namespace hv
