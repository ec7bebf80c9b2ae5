/*
 * Plays music on two sources that swap roles for cross-fades, and effects on one shared source or
 * on a pool of positional ones. Initialisation loads the mixers, then builds a scene object that
 * carries the listener and the flat sources; until it succeeds, the play methods return early.
 * Music clips come from the downloaded-clip repository or the app loader and meet in PlayBGMClip,
 * while effects are looked up by id and played as one-shots. Volumes act on the mixers and mutes
 * on the sources, and both are stored through the settings service, from which set-up reads them
 * back.
 */
#include "AV/AudioService.h"

#include "AV/AudioSettingsService.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

namespace {

constexpr int kHighestPriority = 0;

// A fade of the source's volume; the source is the tween's target, so killing the
// source's tweens cancels it.
std::shared_ptr<engine::Tween> FadeVolume(engine::AudioSource& src, float to, float duration) {
  return engine::TweenProperty(
      src, [](engine::AudioSource& s) { return s.volume(); }, [](engine::AudioSource& s, float v) { s.SetVolume(v); },
      to, duration);
}

// Accepts null, so callers can pass a source reference that has gone empty.
void KillFades(engine::AudioSource* src) {
  if (src) engine::TweenManager::Current().KillByTarget(src);
}

}  // namespace

// The settings pointer is not owned and is dereferenced without a check, so it must be non-null
// and outlive the service.
AudioService::AudioService(AudioSettingsService* settings)
    : settings_(settings), packageCommonAudioLoader_(std::make_shared<DefaultAudioLoader>(PackageCommonMasterAddress)) {}

AudioService::~AudioService() = default;

float AudioService::VolumeToDecibel(float volume) { return engine::AudioMath::LinearToDecibel(volume); }

/* SET-UP */

engine::Task<void> AudioService::InitializeAsync(std::shared_ptr<IAudioLoader> audioLoader,
                                                 engine::CancellationToken ct) {
  // A repeat call after success returns at once, and its loader argument is ignored.
  if (isInitialized_) co_return;
  if (isInitializing_ && initialization_) {
    // Another call is under way: wait for it (observing our token) and share its outcome.
    auto running = *initialization_;
    auto wait = engine::WaitUntil([running] { return running.IsCompleted(); }, ct);
    co_await wait;
    co_await running;
    co_return;
  }
  audioLoader_ = audioLoader;
  // Set before the work starts, so that RunInitializeAsync is the last to write the flag, whether
  // it succeeds or fails.
  isInitializing_ = true;
  initialization_ = RunInitializeAsync(std::move(audioLoader), ct).Share();
  auto running = *initialization_;
  co_await running;
}

// Loads the app's mixer, if there is a loader, and then the package-common one. Only the loads sit
// inside the try block, and the scene objects are built once both have succeeded.
engine::Task<void> AudioService::RunInitializeAsync(std::shared_ptr<IAudioLoader> audioLoader,
                                                    engine::CancellationToken ct) {
  try {
    if (audioLoader) {
      auto load = audioLoader->LoadMixerAsync(ct);
      mixer_ = co_await load;
    }
    auto commonLoad = packageCommonAudioLoader_->LoadMixerAsync(ct);
    packageCommonMixer_ = co_await commonLoad;
  } catch (...) {
    // Nothing was set up: leave the service as it was before, ready for another try.
    auto error = std::current_exception();
    mixer_.reset();
    packageCommonMixer_.reset();
    isInitializing_ = false;
    std::rethrow_exception(error);
  }
  // The order matters: the global object comes first because the later steps add components to it,
  // and the mixers are already loaded because each new source asks OutputGroup for its group.
  // isInitialized_ is set last, so no play call sees a half-built service.
  SetupGlobalObject();
  SetupGlobalAudioListener();
  SetupBGMAudioSource();
  SetupSEAudioSource();
  parentConstraint_ = globalObject_->AddComponent<engine::FollowConstraint>();
  isInitialized_ = true;
  isInitializing_ = false;
}

// Without an app loader only the package-common clips are loaded; otherwise both sets load
// together. DefaultAudioLoader throws here if its master is not loaded, so InitializeAsync has to
// come first.
engine::Task<void> AudioService::PreloadAllAudiosAsync(engine::CancellationToken ct) {
  if (!audioLoader_) {
    auto common = packageCommonAudioLoader_->PreloadAllAudiosAsync(ct);
    co_await common;
    co_return;
  }
  auto app = audioLoader_->PreloadAllAudiosAsync(ct);
  auto common = packageCommonAudioLoader_->PreloadAllAudiosAsync(ct);
  auto both = engine::WhenAll(std::move(app), std::move(common));
  co_await both;
}

void AudioService::SetupGlobalObject() {
  auto& scenes = engine::SceneManager::Instance();
  // A leftover object of the same name is destroyed at once, so that its listener and sources do
  // not exist beside the new ones.
  if (engine::SceneObject* old = scenes.FindObjectByName(GlobalObjectName)) engine::DestroyNow(old);
  engine::SceneObject* object = engine::SceneObject::Create(GlobalObjectName);
  object->KeepAcrossScenes();
  globalObject_ = object;
}

void AudioService::SetupGlobalAudioListener() { globalListener_ = globalObject_->AddComponent<engine::AudioListener>(); }

// Prefers the app's mixer and falls back to the package-common one only when the app's is absent.
// A path missing from the app's mixer gives null, without a second search in the other mixer.
engine::AudioMixerGroup* AudioService::OutputGroup(const char* path) const {
  const auto& mixer = mixer_ ? mixer_ : packageCommonMixer_;
  if (!mixer) return nullptr;
  auto groups = mixer->FindMatchingGroups(path);
  return groups.empty() ? nullptr : groups.front();
}

void AudioService::SetupBGMAudioSource() {
  for (auto& slot : bgmSources_) {
    auto* src = globalObject_->AddComponent<engine::AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetLoop(true);
    src->SetPriority(kHighestPriority);
    src->SetOutputAudioMixerGroup(OutputGroup(BGMMixerGroupPath));
    slot = src;
  }
  // Applies the stored values to the new sources and mixers (and writes them back).
  AudioSettingsService& settings = Settings();
  SetBGMVolume(settings.GetBGMVolume());
  SetBGMMute(settings.GetBGMMute());
}

engine::AudioSource* AudioService::CreateSEAudioSource(engine::SceneObject& on) {
  auto* src = on.AddComponent<engine::AudioSource>();
  src->SetPlayOnAwake(false);
  src->SetOutputAudioMixerGroup(OutputGroup(SEMixerGroupPath));
  return src;
}

void AudioService::SetupSEAudioSource() {
  seSource_ = CreateSEAudioSource(*globalObject_);
  // Cleared first, so that running set-up again does not keep references to sources of the
  // destroyed object.
  loopSESources_.clear();
  loopSESources_.emplace_back(-1, CreateSEAudioSource(*globalObject_));
  AudioSettingsService& settings = Settings();
  SetSEVolume(settings.GetSEVolume());
  SetSEMute(settings.GetSEMute());
}

/* MUSIC */

engine::Task<bool> AudioService::PreloadBGM(std::string url, engine::CancellationToken ct) {
  if (remoteAudioRepository_.ContainsAudioData(url)) co_return true;
  auto load = remoteAudioLoader_.LoadAsync(url, ct);
  std::shared_ptr<RemoteAudioData> data = co_await load;
  if (!data) co_return false;
  remoteAudioRepository_.AddAudioData(std::move(data));
  co_return true;
}

void AudioService::ReleaseBGM(const std::string& url) { remoteAudioRepository_.ReleaseAudioAsset(url); }

// Never downloads: a url that PreloadBGM has not stored is ignored.
void AudioService::PlayBGM(const std::string& url, float vol, float fadeDuration) {
  if (!isInitialized_) return;
  auto data = remoteAudioRepository_.GetAudioData(url);
  if (!data) return;
  PlayBGMClip(data->AudioClip(), vol, fadeDuration);
}

bool AudioService::PlayAppBGM(int32_t bgmId, float vol, float fadeDuration) {
  if (!isInitialized_ || !audioLoader_) return false;
  std::shared_ptr<engine::AudioClip> clip = audioLoader_->GetBGM(bgmId);
  if (!clip) return false;
  // The track that is already playing keeps its current volume; vol and fadeDuration are not
  // applied to it.
  if (auto* main = BGMMainSource(); main && main->isPlaying() && main->clip() == clip) return true;
  PlayBGMClip(std::move(clip), vol, fadeDuration);
  return true;
}

// Fades are killed before the stop, so that none goes on changing the volume of a source that may
// soon carry another track. The volume is left as it is, since PlayBGMClip sets it on each start.
void AudioService::StopBGMSource(engine::AudioSource* src) {
  if (!src) return;
  KillFades(src);
  src->Stop();
  src->SetClip(nullptr);
}

// Starts a clip on the main source. With no fade, both sources are stopped and the clip starts at
// vol. With a fade and music playing, the time is split: for 4 s the old track fades out over 2 s,
// then the new one fades in over the next 2 s. With a fade and nothing playing, the new track
// fades in over the full 4 s without a delay.
void AudioService::PlayBGMClip(std::shared_ptr<engine::AudioClip> clip, float vol, float fadeDuration) {
  if (fadeDuration == 0.f) {
    StopBGMSource(BGMMainSource());
    StopBGMSource(BGMSubSource());
    if (auto* main = BGMMainSource()) {
      main->SetClip(std::move(clip));
      main->SetVolume(vol);
      main->Play();
    }
    return;
  }
  float fadeInDelay = 0.f;
  float fadeInTime = fadeDuration;
  if (BGMMainSource() && BGMMainSource()->isPlaying()) {
    // After the swap the playing track is on the secondary source and the other source becomes the
    // main one, so the code below can treat it as free.
    SwitchBGMSources();
    engine::AudioSource* old = BGMSubSource();
    KillFades(old);
    auto fadeOut = FadeVolume(*old, 0.f, fadeDuration / 2);
    // Whichever source is secondary when the fade ends is the one that goes quiet.
    fadeOut->OnComplete([this] { StopBGMSource(BGMSubSource()); });
    fadeInDelay = fadeInTime = fadeDuration / 2;
  }
  engine::AudioSource* main = BGMMainSource();
  if (!main) return;
  // This source may still be fading out from an earlier cross-fade, so its fade is cancelled and
  // its clip dropped before it is reused.
  StopBGMSource(main);
  main->SetClip(std::move(clip));
  // Playback begins silently right away and only the fade is delayed, so in the 4 s example the
  // new track is already 2 s in when it starts to be heard.
  main->SetVolume(0.f);
  main->Play();
  FadeVolume(*main, vol, fadeInTime)->SetDelay(fadeInDelay);
  main->SetMute(Settings().GetBGMMute());
}

// The secondary source can only be a track on its way out, so it is stopped rather than paused,
// and ResumeBGM brings back the main one alone.
void AudioService::PauseBGM() {
  if (!isInitialized_) return;
  if (auto* main = BGMMainSource()) main->Pause();
  if (auto* sub = BGMSubSource()) sub->Stop();
}

void AudioService::ResumeBGM() {
  if (!isInitialized_) return;
  if (auto* main = BGMMainSource()) main->UnPause();
}

void AudioService::StopBGM(float fadeDuration) {
  if (!isInitialized_) return;
  if (auto* sub = BGMSubSource()) sub->Stop();
  engine::AudioSource* main = BGMMainSource();
  if (!main) return;
  if (fadeDuration == 0.f) {
    main->Stop();
    return;
  }
  KillFades(main);
  // The fade targets the main source, so a PlayBGMClip call made meanwhile kills it before
  // starting the next track.
  FadeVolume(*main, 0.f, fadeDuration)->OnComplete([this] { StopBGMSource(BGMMainSource()); });
}

/* EFFECTS */

void AudioService::PlaySE(int32_t seId, float volumeScale, bool noDuplication) {
  if (!isInitialized_) return;
  if (noDuplication && playingSEIDsList_->contains(seId)) return;
  if (!audioLoader_) return;
  std::shared_ptr<engine::AudioClip> se = audioLoader_->GetSE(seId);
  if (!se) return;
  engine::AudioSource* shared = SESource();
  if (!shared) return;
  // The loader's scale and the caller's are multiplied: 0.5 for the id and 0.8 from the caller
  // play at 0.4.
  shared->PlayOneShot(se, audioLoader_->GetSEVolumeScale(seId) * volumeScale);
  if (!noDuplication) return;
  playingSEIDsList_->insert(seId);
  // The mark lasts while the shared source plays this very clip as its own; it never
  // has one assigned, so the mark ends at the first check, a frame later.
  [](std::shared_ptr<std::set<int32_t>> marks, engine::Ref<engine::AudioSource> src,
     std::shared_ptr<engine::AudioClip> clip, int32_t id) -> engine::Task<void> {
    // The lambda captures nothing because captures would die with the temporary lambda, while
    // parameters live in the coroutine's frame. The wait also does not touch the service itself,
    // only the shared set of marks.
    auto wait = engine::WaitUntil([src, clip] {
      engine::AudioSource* s = src.Get();
      return !s || !s->isPlaying() || s->clip() != clip;
    });
    co_await wait;
    marks->erase(id);
  }(playingSEIDsList_, engine::Ref<engine::AudioSource>(shared), se, seId)
      .Forget();
}

void AudioService::PlaySE(std::shared_ptr<engine::AudioClip> se, float vol) {
  if (!isInitialized_ || !se) return;
  if (auto* shared = SESource()) shared->PlayOneShot(std::move(se), vol);
}

void AudioService::PlayLocalSE(int32_t seId, engine::Transform* owner, float volumeScale, float pitch) {
  if (!isInitialized_ || !audioLoader_) return;
  // An unknown id or a clip not yet loaded gives null, which the overload ignores.
  PlayLocalSE(audioLoader_->GetSE(seId), owner, audioLoader_->GetSEVolumeScale(seId) * volumeScale, pitch);
}

// Reuses the first idle source and adds a new one only when all are busy, so the pool grows to the
// largest number of effects played at once and does not shrink. Entries whose source was destroyed
// are skipped. The reference is valid only until the next call that adds an entry, as push_back
// may move the vector.
AudioService::LocalSeSourceData& AudioService::GetLocalSESource() {
  for (auto& entry : localSESources_) {
    if (entry.audioSource && !entry.audioSource->isPlaying()) return entry;
  }
  engine::SceneObject* object = engine::SceneObject::Create("SESource." + std::to_string(localSESources_.size()));
  object->KeepAcrossScenes();
  auto* src = object->AddComponent<engine::AudioSource>();
  src->SetPlayOnAwake(false);
  src->SetOutputAudioMixerGroup(OutputGroup(SEMixerGroupPath));
  src->SetSpatialBlend(1.f);
  src->SetMinDistance(LocalSEMinDistance);
  src->SetMaxDistance(LocalSEMaxDistance);
  src->SetRolloffMode(engine::AudioRolloffMode::Linear);
  src->SetDopplerLevel(0.f);
  // SetSEMute reaches only sources that already exist, so a new one has to pick up the stored mute
  // itself.
  src->SetMute(Settings().GetSEMute());
  auto* constraint = object->AddComponent<engine::FollowConstraint>();
  constraint->SetConstraintActive(true);
  localSESources_.push_back({src, constraint});
  return localSESources_.back();
}

void AudioService::PlayLocalSE(std::shared_ptr<engine::AudioClip> se, engine::Transform* owner, float vol,
                               float pitch) {
  if (!isInitialized_ || !se) return;
  LocalSeSourceData& entry = GetLocalSESource();
  if (auto* constraint = entry.constraint.Get()) {
    constraint->SetSources({{engine::Ref<engine::Transform>(owner), 1.f}});
    constraint->Apply();  // at the owner from the first sample, not a frame later
  }
  engine::AudioSource* src = entry.audioSource.Get();
  // Set on each play, because a reused source still has the pitch of its previous effect.
  src->SetPitch(pitch);
  src->PlayOneShot(std::move(se), vol);
}

// Uses the package's own loader for clip and scale, so it works even when no app loader was given.
void AudioService::PlayPackageCommonSE(int32_t seId) {
  if (!isInitialized_) return;
  std::shared_ptr<engine::AudioClip> se = packageCommonAudioLoader_->GetSE(seId);
  if (!se) return;
  if (auto* shared = SESource()) shared->PlayOneShot(se, packageCommonAudioLoader_->GetSEVolumeScale(seId));
}

/* VOLUMES AND MUTES */

void AudioService::SetBGMVolume(float volume) {
  const float db = VolumeToDecibel(volume);
  if (mixer_) mixer_->SetFloat(BGMVolumeParameterName, db);
  if (packageCommonMixer_) packageCommonMixer_->SetFloat(BGMVolumeParameterName, db);
  Settings().SetBGMVolume(volume);
}

void AudioService::SetSEVolume(float volume) {
  const float db = VolumeToDecibel(volume);
  if (mixer_) mixer_->SetFloat(SEVolumeParameterName, db);
  if (packageCommonMixer_) packageCommonMixer_->SetFloat(SEVolumeParameterName, db);
  Settings().SetSeVolume(volume);
}

// Both music sources are muted, not just the main one, because they swap roles and either may be
// audible during a cross-fade.
void AudioService::SetBGMMute(bool mute) {
  Settings().SetBGMMute(mute);
  for (auto& src : bgmSources_) {
    if (src) src->SetMute(mute);
  }
}

// Covers the shared source, the positional pool and the loop sources; a new kind of effect source
// has to be added here to follow the mute.
void AudioService::SetSEMute(bool mute) {
  Settings().SetSEMute(mute);
  if (seSource_) seSource_->SetMute(mute);
  for (auto& entry : localSESources_) {
    if (entry.audioSource) entry.audioSource->SetMute(mute);
  }
  for (auto& [key, src] : loopSESources_) {
    if (src) src->SetMute(mute);
  }
}

// Makes the global object follow the target, and with it the listener and the flat sources. Does
// nothing until initialisation has added the constraint.
void AudioService::SetPositionConstraint(engine::Transform* target) {
  auto* constraint = parentConstraint_.Get();
  if (!constraint) return;
  constraint->SetSources({{engine::Ref<engine::Transform>(target), 1.f}});
  constraint->SetConstraintActive(true);
}

}  // namespace hv
