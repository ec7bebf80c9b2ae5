#pragma once
// PlaySoundGimmick: a 3D sound on a world node, from the world's sound list entry
// `ID`: looping from the moment its clip arrives when it has no switch, otherwise
// played once each time its switch turns on, never over itself. The sound-effect
// mute and volume settings apply live. Injected (with the downloads and the sound
// settings) by the importer's scope. Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/OptionMasterData.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "AV/AudioSettingsService.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Async/Task.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>

namespace hv {

class PlaySoundGimmick : public SwitchGimmickBase {
 public:
  PlaySoundGimmick() = default;
  PlaySoundGimmick(const PlaySoundGimmick& other)
      : SwitchGimmickBase(other),
        network_(other.network_),
        audioSettings_(other.audioSettings_),
        settings_(other.settings_),
        id_(other.id_) {
    selfTween_.reset();
    selfOffTween_.reset();
  }
  HV_CLONEABLE(PlaySoundGimmick)

  HV_INJECT(AppService<SwitchGimmickManager>, AppService<GimmickWallClock>, AppService<GimmickService>,
            AppService<NetworkService>, AppService<AudioSettingsService>, AppService<SettingsService>)
  void Construct(SwitchGimmickManager* switches, GimmickWallClock* clock, GimmickService* gimmicks,
                 NetworkService* network, AudioSettingsService* audioSettings, SettingsService* settings) {
    SwitchGimmickBase::Construct(switches, clock, gimmicks);
    network_ = network;
    audioSettings_ = audioSettings;
    settings_ = settings;
  }

  const std::string& ID() const { return id_; }
  void SetID(std::string id) { id_ = std::move(id); }

  // Downloads the clip and sets up the source; the importer starts it without
  // waiting. An unknown id or a failed download leaves the node silent.
  engine::Task<void> Init(std::shared_ptr<const AreaMasterData> areaMasterData);
  void SetupAudioSource(const OptionMasterData::Media& info);
  engine::AudioSource* Source() const { return audioSource_.Get(); }

 protected:
  engine::Task<void> OnSwitchOn(bool currentStatus) override;
  // A sound that plays goes on to its end.
  void OnSwitchOff() override {}

 private:
  NetworkService* network_ = nullptr;
  AudioSettingsService* audioSettings_ = nullptr;
  SettingsService* settings_ = nullptr;
  std::string id_;
  std::shared_ptr<engine::AudioClip> clip_;
  engine::Ref<engine::AudioSource> audioSource_;
};

}  // namespace hv
