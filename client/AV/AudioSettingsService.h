#pragma once
// AudioSettingsService: the stored music and effect volumes (linear, unclamped), their
// mutes and the default volumes, in the preference store; volumes and mutes are also
// copied into the settings store.

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Core/TypeName.h"

namespace hv {

class AudioSettingsService : public Service<AudioSettingsService> {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>>;
  explicit AudioSettingsService(SettingsService* settings) : settings_(settings) {}

  static constexpr const char* BgmKey = "halvern_av_bgm";
  static constexpr const char* SeKey = "halvern_av_se";
  static constexpr const char* BgmMuteKey = "halvern_av_bgm_mute";
  static constexpr const char* SeMuteKey = "halvern_av_se_mute";
  static constexpr const char* BgmDefaultKey = "halvern_av_bgm_default";
  static constexpr const char* SeDefaultKey = "halvern_av_se_default";

  float GetBGMVolume();
  void SetBGMVolume(float volume);
  float GetSEVolume();
  void SetSeVolume(float volume);
  // Any non-zero stored value reads as muted.
  bool GetBGMMute();
  void SetBGMMute(bool mute);
  bool GetSEMute();
  void SetSEMute(bool mute);
  void SetDefaultBGMVolume(float volume);
  void SetDefaultSEVolume(float volume);
  // 1 unless a default was stored.
  static float GetDefaultBGMVolume();
  static float GetDefaultSEVolume();

 private:
  SettingsService* settings_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::AudioSettingsService, "Halvern.AV.AudioSettingsService", "AudioSettingsService")
