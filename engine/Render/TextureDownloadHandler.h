#pragma once
// TextureDownloadHandler: decodes a downloaded PNG, JPEG or GIF into a Texture2D once the
// whole body has arrived, so image downloads go through WebRequest like any other.
//
//   auto handler = std::make_shared<engine::TextureDownloadHandler>();
//   engine::WebRequest req = engine::WebRequest::Get(url);
//   req.SetDownloadHandler(handler);
//   if (co_await req.SendWebRequest(ct) == engine::WebRequestResult::Success) Show(handler->Texture());
//
// A body that does not decode ends the request with DataProcessingError. Decoding
// runs on the main thread when the transfer completes.

#include "engine/Net/WebRequest.h"
#include "engine/Render/Texture2D.h"

#include <memory>
#include <vector>

namespace engine {

class TextureDownloadHandler : public DownloadHandler {
 public:
  explicit TextureDownloadHandler(bool mipChain = false) : mipChain_(mipChain) {}
  bool ReceiveData(std::span<const uint8_t> block) override;
  void CompleteContent() override;
  // The decoded texture; null until the download succeeds.
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }

 private:
  bool mipChain_;
  std::vector<uint8_t> data_;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
