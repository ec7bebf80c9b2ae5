/*
 * Finds the sound entry by id, downloads its clip and builds an audio source on the node. Init
 * runs as a coroutine and ends early at the first thing it lacks; then either the loop starts at
 * once or OnSwitchOn plays the sound later. The settings subscription keeps mute and volume of the
 * source current.
 */
#include "Core/World/Gimmick/Media/PlaySoundGimmick.h"

#include "engine/Core/Debug.h"

#include <cmath>
#include <variant>

namespace hv {

engine::Task<void> PlaySoundGimmick::Init(std::shared_ptr<const AreaMasterData> areaMasterData) {
  if (!areaMasterData || !areaMasterData->optionMasterData) co_return;
  const OptionMasterData::Media* entry = nullptr;
  // The first entry with a matching id wins; later duplicates are ignored.
  for (const OptionMasterData::Media& media : areaMasterData->optionMasterData->se_list) {
    if (media.id == id_) {
      entry = &media;
      break;
    }
  }
  if (!entry) co_return;
  const OptionMasterData::Media info = *entry;
  if (!std::isfinite(info.volume) || !std::isfinite(info.distance)) {
    engine::Debug::LogWarning("PlaySoundGimmick on {}: sound {} has a non-finite volume or distance", name(), id_);
    co_return;
  }
  const std::optional<std::string> url = areaMasterData->TryResolveRelative_AbsolutePath(info.url);
  if (!url || url->empty()) co_return;
  auto download = network_->GetAudioClipAsync(*url, DestroyToken());
  std::shared_ptr<engine::AudioClip> clip = co_await download;
  if (!clip) co_return;
  // Stored before SetupAudioSource, which hands clip_ to the source.
  clip_ = std::move(clip);
  SetupAudioSource(info);
  SetUpSwitch();
  // Asked only after SetUpSwitch; a linked sound waits for OnSwitchOn and keeps the loop off, so
  // it plays through once.
  if (IsSwitchLinked()) co_return;
  if (engine::AudioSource* source = audioSource_.Get()) {
    source->SetLoop(true);
    source->Play();
  }
}

void PlaySoundGimmick::SetupAudioSource(const OptionMasterData::Media& info) {
  auto* source = object().AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetClip(clip_);
  source->SetLoop(false);
  source->SetSpatialBlend(1.f);
  source->SetMinDistance(1.f);
  source->SetMaxDistance(info.distance);
  source->SetRolloffMode(engine::AudioRolloffMode::Linear);
  source->SetDopplerLevel(0.f);
  source->SetMute(audioSettings_->GetSEMute());
  source->SetVolume(info.volume * audioSettings_->GetSEVolume());
  audioSource_ = source;
  // The entry's own volume is captured for later changes: 0.5 with a new setting of 0.4 gives 0.2,
  // not a product of earlier settings.
  const float volume = info.volume;
  settings_->OnSettingsValueChangedAsObservable()
      .Subscribe([this, volume](const SettingsService::SettingsValueChangedEvent& e) {
        engine::AudioSource* s = audioSource_.Get();
        if (!s) return;
        if (e.Key.Is(SettingsKey::SeMute)) {
          if (const bool* mute = std::get_if<bool>(&e.Value)) s->SetMute(*mute);
        } else if (e.Key.Is(SettingsKey::SeVolume)) {
          if (const float* v = std::get_if<float>(&e.Value)) s->SetVolume(volume * *v);
        }
      })
      .AddTo(this);
}

engine::Task<void> PlaySoundGimmick::OnSwitchOn(bool) {
  engine::AudioSource* source = audioSource_.Get();
  if (source && !source->isPlaying()) source->Play();
  co_return;
}

}  // namespace hv
