/*
 * Decodes the finished body, and throws rather than let a null texture pass as success.
 */
#include "Base/Network/TextureDownloadHandler.h"

#include "engine/Core/Exception.h"

namespace hv {

void TextureDownloadHandler::CompleteContent() {
  texture_ = engine::Texture2D::Decode(Data());
  if (!texture_) throw engine::FormatException("the downloaded image does not decode");
}

}  // namespace hv
