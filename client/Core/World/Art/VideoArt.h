#pragma once
// The video kinds of a media frame. NFTArtMP4 plays an option video of the world with
// its own player into its own texture, at once or once its world switch turns on.
// ScreenVideo plays nothing itself: it shows the shared projector of its screen's
// address (ScreenProjector.h), so that every screen of that address shows the same
// picture at the same position. Both take loudness and muting from the user's
// screen-sound settings and follow their changes. Main thread only.

#include "Core/World/Art/ArtHub.h"
#include "Core/Records/Area/AreaMasterData.h"

#include "engine/Data/RecordJson.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/Reactive/Disposable.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class ScreenProjector;

// The stored screen-sound preference (setting ScreenSoundEnabled), as JSON.
struct VideoSettingData {
  bool isEnableSound = true;
  // None when the setting is blank or unreadable.
  static std::optional<VideoSettingData> GetVideoSettingData(SettingsService& settings);
  std::string GetVideoSettingDataJson() const;
};
HV_RECORD(VideoSettingData, isEnableSound)

class NFTArtMP4 : public NFTArt {
 public:
  void SetRawImage(engine::RawImage* image) { rawImage_ = image; }
  // The option master the base volume comes from (the world's own videos).
  void SetAreaMasterData(std::shared_ptr<const AreaMasterData> area) { area_ = std::move(area); }
  engine::VideoPlayer* Player() const { return videoPlayer_.Get(); }
  bool IsPrepared() const { return isPrepared_; }
  float BaseVolume() const { return baseVolume_; }
  void SetColorToDisplay(engine::Color colour) override;

 protected:
  void OnCreate() override;
  void SetDataToDisplay() override;
  void ReleaseDisplay() override;

 private:
  engine::Task<void> SetupAndPlayVideo();
  void SetVolume();
  void SetVolume2(float volume);
  void EnableSound(bool enable);
  void SetupSwitch(const std::string& switchTag);
  void ReleaseRenderTexture();

  engine::Ref<engine::RawImage> rawImage_;
  engine::Ref<engine::VideoPlayer> videoPlayer_;
  std::shared_ptr<engine::Texture2D> renderTexture_;
  std::shared_ptr<const AreaMasterData> area_;
  engine::Disposable settings_;
  engine::Disposable switch_;
  float baseVolume_ = 0.f;
  bool isPrepared_ = false;
};

class ScreenVideo : public NFTArt {
 public:
  void SetRawImage(engine::RawImage* image) { rawImage_ = image; }
  ScreenProjector* Projector() const { return screenProjector_.Get(); }
  void SetColorToDisplay(engine::Color colour) override;
  void UnlinkScreenProjector();

 protected:
  engine::Task<void> Receive(art::IArtData* artData) override;
  void SetDataToDisplay() override;
  void ReleaseDisplay() override;

 private:
  engine::Task<void> Attach(std::shared_ptr<art::ImageScreenData> record);
  void SetVolume(float volume);
  void EnableSound(bool enable);

  engine::Ref<engine::RawImage> rawImage_;
  engine::Ref<ScreenProjector> screenProjector_;
  engine::Disposable settings_;
  std::string oldURI_;
};

}  // namespace hv
