#pragma once
// NFTService: the download and decode operations of the framed art on world objects:
// whole or ranged downloads, image downloads straight into textures, and image decoding.
//
//   auto* nft = hv::ServiceLocator::Get<hv::NFTService>();
//   auto head = nft->DownloadHeaderData(url, 100);         // the first 100 bytes, to tell the file type
//   std::shared_ptr<engine::BufferDownloadHandler> first = co_await head;   // null: failed
//   auto image = nft->CreateTexture2DAsync(url, ct);       // null (and an error line) on failure
//
// Only http and https addresses are opened. Downloads never raise for a failed transfer;
// a cancelled token raises engine::OperationCanceledException. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/World/Media/TextureService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Net/WebRequest.h"
#include "engine/Render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hv {

class NFTService : public Service<NFTService> {
 public:
  static constexpr int DefaultTimeoutSec = 60;

  using Dependencies = engine::Deps<AppService<TextureService>>;
  explicit NFTService(TextureService* textures) : textures_(textures) {}

  // The whole body; null when the request fails.
  engine::Task<std::shared_ptr<engine::BufferDownloadHandler>> DownloadNFTHandlerData(std::string uri);
  // Only the first `range` bytes (the header "Range: bytes=0-{range-1}"); null when the
  // request fails.
  engine::Task<std::shared_ptr<engine::BufferDownloadHandler>> DownloadHeaderData(std::string uri, int range);
  // The image at the address as a texture (RGB24, or RGBA32 when it has alpha); null
  // after logging "URL: <uri> is invalid!" when the address is not http(s), the
  // transfer fails, the status is not 200 or the body is no image. Decoded on the
  // worker pool.
  engine::Task<std::shared_ptr<engine::Texture2D>> CreateTexture2DAsync(std::string uri, engine::CancellationToken ct);
  // TextureService::CreateTexture2DAsync.
  engine::Task<std::shared_ptr<engine::Texture2D>> CreateTexture2DAsync(std::vector<uint8_t> byteArray,
                                                                        engine::CancellationToken ct);
  // Decodes on the calling thread and makes the texture at once (TextureService's
  // decoding and texture rules, without cancellation).
  std::shared_ptr<engine::Texture2D> CreateTexture2D(std::span<const uint8_t> byteArray);

  // True for an absolute http or https address.
  static bool IsWebAddress(const std::string& uri);

 private:
  TextureService* textures_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::NFTService, "Halvern.OvraCore.NFTService", "NFTService")
