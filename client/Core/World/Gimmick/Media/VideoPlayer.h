#pragma once
// VideoPlayer: a looping video on the renderer of its object, from a video record,
// with the user's screen volume and mute settings applied live to every audio track.
// Preparing is tried up to 10 times for 10 s each; an autoplay video is told to play
// even when it never became ready.

#include "Core/Records/Area/FieldSettingsMasterData.h"

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>

namespace hv {

class VideoPlayer : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr const char* BaseMapStr = "_BaseMap";
  static constexpr const char* MainTexStr = "_MainTex";
  static constexpr int kPrepareAttempts = 10;
  static constexpr double kPrepareTimeoutSeconds = 10.0;

  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& other)
      : engine::Behaviour(other), settings_(other.settings_), masterData_(other.masterData_) {}
  HV_CLONEABLE(VideoPlayer)
  HV_INJECT(AppService<SettingsService>)
  void Construct(SettingsService* settings) { settings_ = settings; }

  engine::VideoPlayer* VideoPlayerComponent() const { return videoPlayer_.Get(); }
  void SetVideoPlayerComponent(engine::VideoPlayer* player) { videoPlayer_ = player; }
  // An absent record is ignored.
  void Apply(std::optional<VideoMasterData> masterData);
  const std::optional<VideoMasterData>& MasterData() const { return masterData_; }
  // The material texture property the video is shown in; empty when the material has neither.
  const std::string& TargetTextureProperty() const { return targetTextureProperty_; }

  engine::Task<bool> Prepare(engine::CancellationToken cancellation);
  void SetVolume(float volume);
  void EnableSound(bool enable);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Task<void> Run();

  SettingsService* settings_ = nullptr;
  engine::Ref<engine::VideoPlayer> videoPlayer_;
  engine::Ref<engine::Renderer> videoRenderer_;
  std::optional<VideoMasterData> masterData_;
  std::string targetTextureProperty_;
};

}  // namespace hv
