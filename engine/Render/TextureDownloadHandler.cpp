/*
 * Collects the body's blocks in the order they arrive and decodes them together once the transfer
 * ends.
 */
#include "engine/Render/TextureDownloadHandler.h"

#include "engine/Core/Exception.h"

namespace engine {

bool TextureDownloadHandler::ReceiveData(std::span<const uint8_t> block) {
  data_.insert(data_.end(), block.begin(), block.end());
  return true;
}

void TextureDownloadHandler::CompleteContent() {
  texture_ = Texture2D::Decode(data_, mipChain_);
  // Released before the check, so a failed body is not kept either.
  data_.clear();
  data_.shrink_to_fit();
  if (!texture_) throw FormatException("The downloaded data is not a PNG, JPEG or GIF image.");
}

}  // namespace engine
