#pragma once
// AudioClipDownloadHandler: a WebRequest body handler that decodes the answer into an
// AudioClip once the whole body has arrived.
//
//   auto handler = std::make_shared<engine::AudioClipDownloadHandler>(engine::AudioType::Mpeg);
//   engine::WebRequest req = engine::WebRequest::Get(url);
//   req.SetDownloadHandler(handler);
//   if (co_await req.SendWebRequest(ct) == engine::WebRequestResult::Success) Play(handler->Clip());
//
// With AudioType::Unknown the format is sniffed from the body. A body that does not
// decode ends the request with DataProcessingError (the handler's Error() says why).
// The clip is named after the last path segment of the request's address when one is
// given. Main thread only, like the request.

#include "engine/Audio/AudioClip.h"
#include "engine/Net/WebRequest.h"

#include <memory>
#include <string>

namespace engine {

class AudioClipDownloadHandler : public DownloadHandler {
 public:
  explicit AudioClipDownloadHandler(AudioType type = AudioType::Unknown, std::string clipName = {})
      : type_(type), clipName_(std::move(clipName)) {}

  bool ReceiveData(std::span<const uint8_t> block) override;
  void CompleteContent() override;

  // The decoded clip; null until the transfer has succeeded.
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  AudioType Type() const { return type_; }

  // The clip name for an address: its last path segment without query or extension.
  static std::string ClipNameOf(std::string_view url);

 private:
  AudioType type_;
  std::string clipName_;
  std::vector<uint8_t> data_;
  std::shared_ptr<AudioClip> clip_;
};

}  // namespace engine
