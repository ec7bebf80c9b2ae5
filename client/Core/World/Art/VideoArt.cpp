/*
 * Plays videos on art objects in two ways. NFTArtMP4 owns its player and texture: it sets the
 * address and volume, prepares the player and then plays, either at once or when a switch turns
 * on. ScreenVideo borrows a projector shared by the screens of one address, and adds and removes
 * itself through the projector's reference count. Both follow the sound settings while they show a
 * video, replacing the settings subscription when a new record arrives.
 */
#include "Core/World/Art/VideoArt.h"

#include "Core/World/Art/ScreenProjector.h"
#include "Core/Records/Extensions/VideoPlayerExtensions.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

constexpr int kPrepareAttempts = 10;
constexpr double kPrepareTimeoutSeconds = 10.0;

// Up to 10 attempts of 10 s; an attempt that completes gives the player's state.
engine::Task<bool> PrepareVideo(engine::Ref<engine::VideoPlayer> player, engine::CancellationToken cancellation) {
  // Only a timeout leads to another attempt, so the longest run is 10 times 10 s, or 100 s.
  for (int attempt = 0; attempt < kPrepareAttempts; ++attempt) {
    cancellation.ThrowIfCancellationRequested();
    if (!player.Get()) co_return false;
    // Each attempt needs its own source, because a source that has been cancelled stays cancelled.
    engine::CancellationTokenSource timeout;
    timeout.CancelAfter(kPrepareTimeoutSeconds);
    bool timedOut = false;
    try {
      auto preparing = VideoPlayerExtensions::PrepareAsync(*player.Get(), timeout.Token());
      co_await preparing;
    } catch (const engine::OperationCanceledException&) {
      // A cancellation can come from the timeout or from the caller. The caller's is thrown on
      // here, so only a real timeout counts as one.
      cancellation.ThrowIfCancellationRequested();
      timedOut = true;
    } catch (const engine::Exception& e) {
      // Other failures are not retried: timedOut stays false, and the player's present state is
      // returned below.
      engine::Debug::LogWarning("video art: {}", e.what());
    }
    cancellation.ThrowIfCancellationRequested();
    if (!timedOut) co_return player.Get() && player->isPrepared();
  }
  co_return player.Get() && player->isPrepared();
}

void ForTracks(engine::VideoPlayer* player, const std::function<void(engine::VideoPlayer&, int)>& fn) {
  if (!player) return;
  // Before preparation the track count is not known: track 0 is set so it applies.
  for (int track = 0; track < std::max(player->audioTrackCount(), 1); ++track) fn(*player, track);
}

}  // namespace

/* SETTING */

std::optional<VideoSettingData> VideoSettingData::GetVideoSettingData(SettingsService& settings) {
  const std::string text = settings.GetString(SettingsKey::ScreenSoundEnabled, "");
  // Blank and unreadable settings both give nullopt, which callers take as "leave the sound as it
  // is".
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  try {
    return engine::RecordJson::FromJson<VideoSettingData>(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string VideoSettingData::GetVideoSettingDataJson() const { return engine::RecordJson::ToJson(*this); }

/* OPTION VIDEO */

void NFTArtMP4::OnCreate() {
  videoPlayer_ = GetComponent<engine::VideoPlayer>();
  // A player already on the object is reused; one is added only when there is none.
  if (!videoPlayer_.Get()) videoPlayer_ = object().AddComponent<engine::VideoPlayer>();
  if (auto* player = videoPlayer_.Get()) player->SetLooping(true);
}

void NFTArtMP4::SetColorToDisplay(engine::Color colour) {
  if (auto* image = rawImage_.Get()) image->SetColor(colour);
}

void NFTArtMP4::ReleaseRenderTexture() {
  // Destroys the texture itself, not just this reference to it, whoever else still holds the
  // pointer.
  if (renderTexture_) renderTexture_->Destroy();
  renderTexture_.reset();
}

void NFTArtMP4::SetDataToDisplay() {
  ReleaseRenderTexture();
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player || !artData_) return;
  renderTexture_ = engine::Texture2D::Create(16, 9);
  player->SetUrl(artData_->URI());
  player->SetTargetTexture(renderTexture_);
  SetVolume();
  if (auto* image = rawImage_.Get()) image->SetTexture(renderTexture_);
  const auto* record = dynamic_cast<const art::ImageNFTData*>(artData_);
  // Only an ImageNFTData record can carry a switch tag; any other record counts as untagged and
  // plays at once.
  const std::string tag = record ? record->SwitchTag() : std::string();
  if (tag.empty()) {
    SetupAndPlayVideo().Forget();
  } else {
    // A tagged video is not prepared here. The first "on" from its switch does that.
    SetupSwitch(tag);
  }
}

void NFTArtMP4::SetVolume() {
  // The base volume starts at 0, so a video without an entry in the area's options, or whose
  // lookup throws, stays silent.
  baseVolume_ = 0.f;
  if (area_ && area_->optionMasterData && artData_) {
    try {
      if (const auto* video = area_->optionMasterData->GetVideoByURL(artData_->URI(), *area_)) {
        baseVolume_ = video->volume;
      }
    } catch (const engine::Exception& e) {
      engine::Debug::LogWarning("video art {}: {}", name(), e.what());
    }
  }
  // The player's volume is used first, then the default volume, then 1. A base of 0.5 with a
  // stored volume of 0.8 gives 0.4.
  const float fallback = services_.settings->GetFloat(SettingsKey::DefaultScreenVolume, 1.f);
  SetVolume2(baseVolume_ * services_.settings->GetFloat(SettingsKey::ScreenVolume, fallback));
  EnableSound(!services_.settings->GetBool(SettingsKey::ScreenMute, false));
  // The earlier subscription is dropped first, otherwise every new record would add one more
  // handler.
  settings_.Dispose();
  settings_ = services_.settings->OnSettingsValueChangedAsObservable().Subscribe(
      [this](const SettingsService::SettingsValueChangedEvent& e) {
        if (e.Key.Is(SettingsKey::ScreenMute)) {
          EnableSound(!services_.settings->GetBool(SettingsKey::ScreenMute, false));
        } else if (e.Key.Is(SettingsKey::ScreenVolume)) {
          const float fallback = services_.settings->GetFloat(SettingsKey::DefaultScreenVolume, 1.f);
          // Computed again from baseVolume_, not from the current volume, so repeated changes do
          // not multiply up.
          SetVolume2(baseVolume_ * services_.settings->GetFloat(SettingsKey::ScreenVolume, fallback));
        }
      });
  settings_.AddTo(this);
}

void NFTArtMP4::SetVolume2(float volume) {
  ForTracks(videoPlayer_.Get(), [volume](engine::VideoPlayer& p, int track) { p.SetDirectAudioVolume(track, volume); });
}

void NFTArtMP4::EnableSound(bool enable) {
  // The player takes a mute flag, the opposite of enable.
  ForTracks(videoPlayer_.Get(), [enable](engine::VideoPlayer& p, int track) { p.SetDirectAudioMute(track, !enable); });
}

engine::Task<void> NFTArtMP4::SetupAndPlayVideo() {
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player) co_return;
  // A new address is prepared anew before it plays.
  if (!player->isPrepared()) isPrepared_ = false;
  if (!isPrepared_) {
    auto preparing = PrepareVideo(videoPlayer_, DestroyToken());
    isPrepared_ = co_await preparing;
  }
  // After a failed preparation nothing plays and isPrepared_ stays false, so a later "on" from a
  // switch tries again.
  if (!isPrepared_) co_return;
  // A height of 0 would make the division below meaningless, so the aspect ratio is then left
  // alone. A 1920 by 1080 video gives about 1.78.
  if (player->height() > 0) {
    if (auto* image = rawImage_.Get()) {
      SetAspectRatio(static_cast<float>(player->width()) / static_cast<float>(player->height()), &image->rectTransform());
    }
  }
  // The tracks are known now: the settings reach each of them.
  const float fallback = services_.settings->GetFloat(SettingsKey::DefaultScreenVolume, 1.f);
  SetVolume2(baseVolume_ * services_.settings->GetFloat(SettingsKey::ScreenVolume, fallback));
  EnableSound(!services_.settings->GetBool(SettingsKey::ScreenMute, false));
  SetColorToDisplay(engine::Color(1, 1, 1, 1));
  // Playing comes last, after volume and mute have reached every track, so no sound starts at the
  // wrong level.
  player->Play();
}

void NFTArtMP4::SetupSwitch(const std::string& switchTag) {
  if (switchTag.empty()) return;
  // Drops the subscription to an earlier record's tag, which would otherwise still control this
  // player.
  switch_.Dispose();
  // Skip(1) ignores the first value delivered, so only the ones after it play or pause the video.
  switch_ = services_.switches->GetSwitchObservable(switchTag).Skip(1).Subscribe(
      [this](bool on) {
        engine::VideoPlayer* player = videoPlayer_.Get();
        if (!player) return;
        if (!on) {
          player->Pause();
        } else if (isPrepared_ && player->isPrepared()) {
          player->Play();
        } else {
          // Not prepared yet: this path prepares the player and then starts it.
          SetupAndPlayVideo().Forget();
        }
      });
  switch_.AddTo(this);
}

void NFTArtMP4::ReleaseDisplay() {
  // The player and the image let go of the texture before it is destroyed at the end, so neither
  // is left drawing with a destroyed one.
  if (auto* player = videoPlayer_.Get()) {
    player->Stop();
    player->SetUrl("");
    player->SetTargetTexture(nullptr);
  }
  if (auto* image = rawImage_.Get()) image->SetTexture(nullptr);
  ReleaseRenderTexture();
}

/* SCREEN VIDEO */

void ScreenVideo::SetColorToDisplay(engine::Color colour) {
  if (auto* image = rawImage_.Get()) image->SetColor(colour);
}

engine::Task<void> ScreenVideo::Receive(art::IArtData* artData) {
  artData_ = artData;
  if (!artData) {
    OnError();
    co_return;
  }
  auto typing = artData->GetArtExtensionType();
  const ArtExtensionType type = co_await typing;
  // The graphics are on only while the record's type is this kind's own.
  if (auto* graphics = nftArtGraphics_.Get()) graphics->SetActive(type == artDataType_);
  if (type != artDataType_) {
    // The screen now shows another kind, so its share in the projector is given back.
    UnlinkScreenProjector();
    co_return;
  }
  if (IsSuccessGetData()) {
    SetDataToDisplay();
  } else {
    OnError();
  }
}

void ScreenVideo::SetDataToDisplay() {
  auto* record = dynamic_cast<art::ImageScreenData*>(artData_);
  if (!record) return;
  // The old handler captured the previous record's volume, so it must not outlive that record.
  settings_.Dispose();
  // With an unchanged origin address the projector is kept, and Attach only applies the new
  // options to it.
  if (record->OriginURI() != oldURI_) {
    UnlinkScreenProjector();
    oldURI_ = record->OriginURI();
  }
  // Attach waits for a projector, and the hub may replace artData_ meanwhile, so it works on its
  // own copy of the record.
  Attach(std::make_shared<art::ImageScreenData>(record->Info(), record->URI())).Forget();
}

engine::Task<void> ScreenVideo::Attach(std::shared_ptr<art::ImageScreenData> record) {
  auto getting = services_.projectors->GetOrCreateScreenProjector(*record);
  ScreenProjector* projector = co_await getting;
  // The screen went meanwhile: its token ended the wait above. A projector it held
  // for another record is let go first.
  DestroyToken().ThrowIfCancellationRequested();
  // The projector could not be prepared, so picture, sound and settings are left untouched.
  if (!projector) co_return;
  // The count rises only when the projector changes. A second record for the same address keeps
  // this screen counted once; two screens on one address make 2.
  if (screenProjector_.Get() != projector) {
    UnlinkScreenProjector();
    screenProjector_ = projector;
    projector->ReferenceCountProperty().SetValue(projector->ReferenceCountProperty().Value() + 1);
  }
  if (auto* image = rawImage_.Get()) image->SetTexture(projector->RenderTexture());
  const ScreenOption& option = record->Info().option;
  const float optionVolume = option.volume;
  // The player belongs to the projector, so volume and mute set here apply to every screen that
  // shares it.
  SetVolume(services_.settings->GetFloat(SettingsKey::ScreenVolume, 0.5f) * optionVolume);
  EnableSound(!services_.settings->GetBool(SettingsKey::ScreenMute, false));
  settings_ = services_.settings->OnSettingsValueChangedAsObservable().Subscribe(
      [this, optionVolume](const SettingsService::SettingsValueChangedEvent& e) {
        if (e.Key.Is(SettingsKey::ScreenSoundEnabled)) {
          if (auto stored = VideoSettingData::GetVideoSettingData(*services_.settings)) EnableSound(stored->isEnableSound);
        } else if (e.Key.Is(SettingsKey::ScreenMute)) {
          EnableSound(!services_.settings->GetBool(SettingsKey::ScreenMute, false));
        } else if (e.Key.Is(SettingsKey::ScreenVolume)) {
          const float fallback = services_.settings->GetFloat(SettingsKey::DefaultScreenVolume, 1.f);
          SetVolume(services_.settings->GetFloat(SettingsKey::ScreenVolume, fallback) * optionVolume);
        }
      });
  settings_.AddTo(this);
  engine::VideoPlayer* player = projector->VideoPlayer();
  if (player && player->height() > 0) {
    if (auto* image = rawImage_.Get()) {
      SetAspectRatio(static_cast<float>(player->width()) / static_cast<float>(player->height()), &image->rectTransform());
    }
  }
  SetColorToDisplay(engine::Color(1, 1, 1, 1));
  if (player) player->SetLooping(option.loop);
  if (ScreenMasterData::VideoCommandData::ToEnum(option.state) == VideoCommand::Play) {
    // A stored sound setting overrides the mute setting applied above: with mute off but
    // isEnableSound false, the video starts muted.
    if (auto stored = VideoSettingData::GetVideoSettingData(*services_.settings)) EnableSound(stored->isEnableSound);
    projector->ControlVideo(VideoCommand::Play, option);
  }
}

void ScreenVideo::SetVolume(float volume) {
  // Without a projector ForTracks gets null and does nothing.
  ScreenProjector* projector = screenProjector_.Get();
  ForTracks(projector ? projector->VideoPlayer() : nullptr,
            [volume](engine::VideoPlayer& p, int track) { p.SetDirectAudioVolume(track, volume); });
}

void ScreenVideo::EnableSound(bool enable) {
  ScreenProjector* projector = screenProjector_.Get();
  ForTracks(projector ? projector->VideoPlayer() : nullptr,
            [enable](engine::VideoPlayer& p, int track) { p.SetDirectAudioMute(track, !enable); });
}

void ScreenVideo::UnlinkScreenProjector() {
  ScreenProjector* projector = screenProjector_.Get();
  // The reference is cleared before the count drops, because reaching 0 destroys the projector. A
  // second call finds null and returns, so one attach is never given back twice.
  screenProjector_ = nullptr;
  if (!projector) return;
  projector->ReferenceCountProperty().SetValue(projector->ReferenceCountProperty().Value() - 1);
}

void ScreenVideo::ReleaseDisplay() {
  // Only the image lets go of the texture, which belongs to the projector and may still be shown
  // on other screens.
  if (auto* image = rawImage_.Get()) image->SetTexture(nullptr);
}

}  // namespace hv
