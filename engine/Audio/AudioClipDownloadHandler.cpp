#include "engine/Audio/AudioClipDownloadHandler.h"

namespace engine {

bool AudioClipDownloadHandler::ReceiveData(std::span<const uint8_t> block) {
  data_.insert(data_.end(), block.begin(), block.end());
  return true;
}

void AudioClipDownloadHandler::CompleteContent() {
  // Decode throws FormatException for a body that is not a sound: the request reports
  // it as a processing failure.
  clip_ = AudioClip::Decode(data_, type_, clipName_);
  std::vector<uint8_t>().swap(data_);
}

std::string AudioClipDownloadHandler::ClipNameOf(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const size_t slash = url.find_last_of('/');
  if (slash != std::string_view::npos) url = url.substr(slash + 1);
  const size_t dot = url.find_last_of('.');
  return std::string(dot == std::string_view::npos ? url : url.substr(0, dot));
}

}  // namespace engine
