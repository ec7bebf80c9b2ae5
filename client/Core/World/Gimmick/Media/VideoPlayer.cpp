/*
 * Feeds a video record to the engine's video player and keeps its audio tracks in line with the
 * screen settings. Apply stores the record, OnCreate looks up the components on the object, and
 * OnStart launches Run, which sets the URL, subscribes to settings changes, waits for Prepare and
 * starts an autoplay video. The record therefore has to be applied before the start; Run does not
 * come back for a later one.
 */
#include "Core/World/Gimmick/Media/VideoPlayer.h"

#include "Core/Records/Extensions/VideoPlayerExtensions.h"
#include "Core/World/Gimmick/GimmickSettings.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Core/Exception.h"
#include "engine/Render/Material.h"

#include <cmath>
#include <variant>

namespace hv {

void VideoPlayer::Apply(std::optional<VideoMasterData> masterData) {
  if (!masterData) return;
  // A refused record leaves the earlier one in place, which keeps non-finite record volumes out of
  // the products in Run.
  if (!std::isfinite(masterData->volume)) {
    engine::Debug::LogWarning("VideoPlayer on {}: non-finite volume in video {} refused", name(), masterData->name);
    return;
  }
  masterData_ = std::move(masterData);
}

void VideoPlayer::OnCreate() {
  // A player set through SetVideoPlayerComponent before creation is kept.
  if (!videoPlayer_.Get()) videoPlayer_ = GetComponent<engine::VideoPlayer>();
  engine::Renderer* renderer = GetComponent<engine::Renderer>();
  videoRenderer_ = renderer;
  if (!renderer) return;
  const std::shared_ptr<engine::Material> material = renderer->baseMaterial();
  if (!material) return;
  // _BaseMap wins when the material has both properties.
  if (material->HasProperty(BaseMapStr)) {
    targetTextureProperty_ = BaseMapStr;
  } else if (material->HasProperty(MainTexStr)) {
    targetTextureProperty_ = MainTexStr;
  }
}

void VideoPlayer::OnStart() { Run().Forget(); }

engine::Task<void> VideoPlayer::Run() {
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player || !masterData_ || gimmick::IsBlank(masterData_->uri)) co_return;
  player->SetUrl(masterData_->uri);
  player->SetLooping(true);
  SettingsService* settings = settings_;
  SetVolume(settings->GetFloat(SettingsKey::ScreenVolume, 0.5f) * masterData_->volume);
  EnableSound(!settings->GetBool(SettingsKey::ScreenMute, false));
  // The callback uses this, so AddTo ties the subscription to the component. Subscribed before the
  // wait below, so changes made while preparing are not missed.
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        SettingsService* s = settings_;
        if (e.Key.Is(SettingsKey::ScreenSoundEnabled)) {
          if (const bool* on = std::get_if<bool>(&e.Value)) EnableSound(*on);
        } else if (e.Key.Is(SettingsKey::ScreenMute)) {
          EnableSound(!s->GetBool(SettingsKey::ScreenMute, false));
        } else if (e.Key.Is(SettingsKey::ScreenVolume)) {
          const float fallback = s->GetFloat(SettingsKey::DefaultScreenVolume, 1.f);
          SetVolume(s->GetFloat(SettingsKey::ScreenVolume, fallback) * masterData_->volume);
        }
      })
      .AddTo(this);
  // Cancellation leaves here as an exception, so nothing below runs then.
  auto prepare = Prepare(DestroyToken());
  co_await prepare;
  // The tracks are known once the video is prepared: the settings reach them now.
  SetVolume(settings->GetFloat(SettingsKey::ScreenVolume, 0.5f) * masterData_->volume);
  EnableSound(!settings->GetBool(SettingsKey::ScreenMute, false));
  if (masterData_->autoplay) {
    if (engine::VideoPlayer* p = videoPlayer_.Get()) p->Play();
  }
}

// Only a timeout leads to another attempt: success, a preparation error or a lost player ends the
// loop at once. Ten timeouts in a row take about 100 s before the last check of isPrepared.
engine::Task<bool> VideoPlayer::Prepare(engine::CancellationToken cancellation) {
  for (int attempt = 0; attempt < kPrepareAttempts; ++attempt) {
    if (cancellation.IsCancellationRequested()) throw engine::OperationCanceledException();
    engine::VideoPlayer* player = videoPlayer_.Get();
    if (!player) co_return false;
    engine::CancellationTokenSource timeout;
    timeout.CancelAfter(kPrepareTimeoutSeconds);
    bool timedOut = false;
    try {
      auto prepare = VideoPlayerExtensions::PrepareAsync(*player, timeout.Token());
      co_await prepare;
    } catch (const engine::OperationCanceledException&) {
      // The same exception type serves both cases: with the caller's token cancelled it is passed
      // on, otherwise it counts as this attempt's timeout.
      if (cancellation.IsCancellationRequested()) throw;
      timedOut = true;
    } catch (const engine::Exception& e) {
      // A preparation error ends the attempts: the player reports what it has.
      engine::Debug::LogWarning("VideoPlayer on {}: {}", name(), e.what());
    }
    if (!timedOut) {
      engine::VideoPlayer* p = videoPlayer_.Get();
      co_return p && p->isPrepared();
    }
  }
  engine::VideoPlayer* p = videoPlayer_.Get();
  co_return p && p->isPrepared();
}

void VideoPlayer::SetVolume(float volume) {
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player) return;
  // With no tracks known yet the loop does nothing, which is why Run calls this again after
  // preparing.
  const uint16_t tracks = static_cast<uint16_t>(player->audioTrackCount());
  for (uint16_t track = 0; track < tracks; ++track) player->SetDirectAudioVolume(track, volume);
}

void VideoPlayer::EnableSound(bool enable) {
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player) return;
  const uint16_t tracks = static_cast<uint16_t>(player->audioTrackCount());
  for (uint16_t track = 0; track < tracks; ++track) player->SetDirectAudioMute(track, !enable);
}

}  // namespace hv
