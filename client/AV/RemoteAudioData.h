#pragma once
// RemoteAudioData: a clip downloaded from an address; Dispose destroys the clip.

#include "engine/Audio/AudioClip.h"

#include <memory>
#include <string>

namespace hv {

class RemoteAudioData {
 public:
  RemoteAudioData(std::string url, std::shared_ptr<engine::AudioClip> clip)
      : url_(std::move(url)), audioClip_(std::move(clip)) {}
  const std::string& URL() const { return url_; }
  const std::shared_ptr<engine::AudioClip>& AudioClip() const { return audioClip_; }
  void Dispose() {
    if (audioClip_) audioClip_->Destroy();
  }

 private:
  std::string url_;
  std::shared_ptr<engine::AudioClip> audioClip_;
};

}  // namespace hv
