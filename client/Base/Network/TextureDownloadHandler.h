#pragma once
// TextureDownloadHandler: the body handler of texture downloads; keeps the body and
// decodes it (PNG or JPEG) into a readable texture once it has arrived.

#include "engine/Net/WebRequest.h"
#include "engine/Render/Texture2D.h"

#include <memory>

namespace hv {

class TextureDownloadHandler : public engine::BufferDownloadHandler {
 public:
  // Throws for a body that does not decode, which ends the transfer as a data processing error.
  void CompleteContent() override;
  const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }

 private:
  std::shared_ptr<engine::Texture2D> texture_;
};

}  // namespace hv
