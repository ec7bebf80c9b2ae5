#pragma once
// AudioService: the app's music (two sources, cross-faded) and sound effects (one
// shared flat source, a pool of positional sources), routed through the mixers of the
// app's and the package-common audio loaders at the stored volumes and mutes. Effects
// are played by id from the loaders; music from clips downloaded by address.
//
//   auto* audio = hv::ServiceLocator::Get<hv::AudioService>();
//   co_await audio->InitializeAsync(std::make_shared<hv::DefaultAudioLoader>(), ct);
//   co_await audio->PreloadAllAudiosAsync(ct);
//   if (co_await audio->PreloadBGM(url, ct)) audio->PlayBGM(url, 1.f, 4.f);   // 4 s cross-fade
//   audio->PlaySE(57);
//
// Before initialisation every play, pause, resume and stop does nothing. A failed
// initialisation leaves the service uninitialised: its error also reaches the callers
// that waited for it, and a later call tries again. Main thread only.

#include "AV/AudioSettingsService.h"
#include "AV/DefaultAudioLoader.h"
#include "AV/IAudioLoader.h"
#include "AV/ISoundEffectService.h"
#include "AV/RemoteAudioLoader.h"
#include "AV/RemoteAudioRepository.h"
#include "Base/ServiceLocator.h"

#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/TypeName.h"
#include "engine/Scene/FollowConstraint.h"
#include "engine/Scene/SceneObject.h"

#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace hv {

class AudioService : public Service<AudioService>, public ISoundEffectService {
 public:
  static constexpr const char* PackageCommonMasterAddress =
      "Packages/com.halvern.av/Runtime/Audio/AutoRegistered/Master/PackageCommonAudioMaster.asset";
  static constexpr const char* MasterMixerGroupPath = "Master";
  static constexpr const char* BGMMixerGroupPath = "Master/BGM";
  static constexpr const char* SEMixerGroupPath = "Master/SE";
  static constexpr const char* MasterVolumeParameterName = "MasterVolume";
  static constexpr const char* BGMVolumeParameterName = "BGMVolume";
  static constexpr const char* SEVolumeParameterName = "SEVolume";
  static constexpr const char* GlobalObjectName = "Halvern.AV.AudioService";
  static constexpr float LocalSEMinDistance = 8.f;
  static constexpr float LocalSEMaxDistance = 50.f;

  struct LocalSeSourceData {
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::FollowConstraint> constraint;
  };

  using Dependencies = engine::Deps<AppService<AudioSettingsService>>;
  explicit AudioService(AudioSettingsService* settings);
  ~AudioService() override;

  /* SET-UP */
  engine::Task<void> InitializeAsync(std::shared_ptr<IAudioLoader> audioLoader = nullptr,
                                     engine::CancellationToken ct = {});
  engine::Task<void> PreloadAllAudiosAsync(engine::CancellationToken ct = {});
  bool IsInitialized() const { return isInitialized_; }

  /* MUSIC */
  engine::Task<bool> PreloadBGM(std::string url, engine::CancellationToken ct = {});
  void ReleaseBGM(const std::string& url);
  void PlayBGM(const std::string& url, float vol, float fadeDuration = 0.f);
  // The app's own track of the audio master (BGMID), once preloaded; a track already
  // playing goes on without a restart. False when it is not loaded.
  bool PlayAppBGM(int32_t bgmId, float vol, float fadeDuration = 0.f);
  void PauseBGM();
  void ResumeBGM();
  void StopBGM(float fadeDuration = 0.f);

  /* EFFECTS */
  void PlaySE(int32_t seId, float volumeScale, bool noDuplication);
  void PlaySE(int32_t seId, float volumeScale = 1.f) override { PlaySE(seId, volumeScale, false); }
  void PlaySE(std::shared_ptr<engine::AudioClip> se, float vol);
  void PlayLocalSE(int32_t seId, engine::Transform* owner, float volumeScale = 1.f, float pitch = 1.f);
  void PlayLocalSE(std::shared_ptr<engine::AudioClip> se, engine::Transform* owner, float vol, float pitch = 1.f);
  void PlayPackageCommonSE(int32_t seId) override;

  /* VOLUMES AND MUTES (after initialisation) */
  void SetBGMVolume(float volume);
  void SetSEVolume(float volume);
  void SetBGMMute(bool mute);
  void SetSEMute(bool mute);
  void SetPositionConstraint(engine::Transform* target);

  /* STATE */
  const std::shared_ptr<IAudioLoader>& AudioLoader() const { return audioLoader_; }
  const std::shared_ptr<IAudioLoader>& PackageCommonAudioLoader() const { return packageCommonAudioLoader_; }
  const std::shared_ptr<engine::AudioMixer>& Mixer() const { return mixer_; }
  const std::shared_ptr<engine::AudioMixer>& PackageCommonAudioMixer() const { return packageCommonMixer_; }
  engine::SceneObject* GlobalObject() const { return globalObject_.Get(); }
  engine::AudioListener* GlobalListener() const { return globalListener_.Get(); }
  std::array<engine::AudioSource*, 2> BGMSources() const { return {bgmSources_[0].Get(), bgmSources_[1].Get()}; }
  engine::AudioSource* BGMMainSource() const { return bgmSources_[0].Get(); }
  engine::AudioSource* BGMSubSource() const { return bgmSources_[1].Get(); }
  engine::AudioSource* SESource() const { return seSource_.Get(); }
  const std::vector<std::pair<int, engine::Ref<engine::AudioSource>>>& LoopSESources() const { return loopSESources_; }
  const std::vector<LocalSeSourceData>& LocalSESources() const { return localSESources_; }
  bool IsSEMarkedPlaying(int32_t seId) const { return playingSEIDsList_->contains(seId); }

  static float VolumeToDecibel(float volume);

 private:
  engine::Task<void> RunInitializeAsync(std::shared_ptr<IAudioLoader> audioLoader, engine::CancellationToken ct);
  void SetupGlobalObject();
  void SetupGlobalAudioListener();
  void SetupBGMAudioSource();
  void SetupSEAudioSource();
  engine::AudioSource* CreateSEAudioSource(engine::SceneObject& on);
  engine::AudioMixerGroup* OutputGroup(const char* path) const;
  void PlayBGMClip(std::shared_ptr<engine::AudioClip> clip, float vol, float fadeDuration);
  static void StopBGMSource(engine::AudioSource* src);
  void SwitchBGMSources() { std::swap(bgmSources_[0], bgmSources_[1]); }
  LocalSeSourceData& GetLocalSESource();
  AudioSettingsService& Settings() const { return *settings_; }

  AudioSettingsService* settings_;

  bool isInitialized_ = false;
  bool isInitializing_ = false;
  std::optional<engine::SharedTask<void>> initialization_;
  std::shared_ptr<IAudioLoader> audioLoader_;
  std::shared_ptr<IAudioLoader> packageCommonAudioLoader_;
  std::shared_ptr<engine::AudioMixer> mixer_;
  std::shared_ptr<engine::AudioMixer> packageCommonMixer_;
  engine::Ref<engine::SceneObject> globalObject_;
  engine::Ref<engine::AudioListener> globalListener_;
  std::array<engine::Ref<engine::AudioSource>, 2> bgmSources_;
  engine::Ref<engine::AudioSource> seSource_;
  std::vector<std::pair<int, engine::Ref<engine::AudioSource>>> loopSESources_;
  RemoteAudioLoader remoteAudioLoader_;
  RemoteAudioRepository remoteAudioRepository_;
  engine::Ref<engine::FollowConstraint> parentConstraint_;
  std::vector<LocalSeSourceData> localSESources_;
  // Shared with the waits of PlaySE, which may outlive a call.
  std::shared_ptr<std::set<int32_t>> playingSEIDsList_ = std::make_shared<std::set<int32_t>>();
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::AudioService, "Halvern.AV.AudioService", "AudioService")
