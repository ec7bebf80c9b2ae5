/*
 * Downloads media for framed art and turns images into textures. Every operation on an address
 * first passes IsWebAddress, so other schemes never reach the network. The address overload of
 * CreateTexture2DAsync sends its own request and decodes on the worker pool, while the byte
 * overloads hand the work to TextureService. Failed downloads come back as null, and only the
 * texture path logs them, through Invalid.
 */
#include "Core/World/Media/NFTService.h"

#include "Core/World/Art/ArtData.h"
#include "Core/World/Media/TextureService.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Image/ImageDecoder.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace hv {

namespace {

// The log line of a failed image download, and its none.
std::shared_ptr<engine::Texture2D> Invalid(const std::string& uri) {
  engine::Debug::LogError("URL: {} is invalid!", uri);
  return nullptr;
}

}  // namespace

bool NFTService::IsWebAddress(const std::string& uri) {
  std::string head = uri.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return (head.rfind("http://", 0) == 0 && uri.size() > 7) || (head.rfind("https://", 0) == 0 && uri.size() > 8);
}

engine::Task<std::shared_ptr<engine::BufferDownloadHandler>> NFTService::DownloadNFTHandlerData(std::string uri) {
  // The -1 passed as the last argument below stands where DownloadHeaderData passes its byte
  // count, and so asks for the whole body.
  if (!IsWebAddress(uri)) co_return nullptr;
  // A whole media file is capped: a larger one fails like a broken transfer.
  auto download = NetworkService::DownloadAsync<MediaDownloadHandler>(std::move(uri), {}, DefaultTimeoutSec, {}, -1);
  co_return co_await download;
}

engine::Task<std::shared_ptr<engine::BufferDownloadHandler>> NFTService::DownloadHeaderData(std::string uri,
                                                                                            int range) {
  // A range of no bytes asks for nothing that can be had.
  if (!IsWebAddress(uri) || range <= 0) co_return nullptr;
  auto download =
      NetworkService::DownloadAsync<engine::BufferDownloadHandler>(std::move(uri), {}, DefaultTimeoutSec, {}, range);
  co_return co_await download;
}

engine::Task<std::shared_ptr<engine::Texture2D>> NFTService::CreateTexture2DAsync(std::string uri,
                                                                                  engine::CancellationToken ct) {
  // Comes before the address check, so a call cancelled beforehand raises without logging, even
  // for a bad address.
  ct.ThrowIfCancellationRequested();
  if (!IsWebAddress(uri)) co_return Invalid(uri);
  // uri is not moved into the request, because Invalid still needs it after the transfer or the
  // decoding.
  engine::WebRequest request = engine::WebRequest::Get(uri);
  auto body = std::make_shared<engine::BufferDownloadHandler>();
  request.SetDownloadHandler(body);
  request.SetTimeout(DefaultTimeoutSec);
  auto sending = request.SendWebRequest(ct);
  const engine::WebRequestResult result = co_await sending;
  // Exactly 200 is wanted: another success status, such as 204, counts as a failure too.
  if (result != engine::WebRequestResult::Success || request.ResponseCode() != 200) co_return Invalid(uri);

  // Decoded as a downloaded texture is: grey widened to RGB, grey and alpha to RGBA.
  auto decoding = engine::RunOnThreadPool(
      [bytes = body->TakeData()]() -> std::optional<engine::DecodedImage> {
        // Caught inside the worker, so bytes that are no image arrive at the await as an empty
        // optional and end in Invalid. Other exceptions are not turned into null here.
        try {
          return engine::DecodeImage(bytes, {.flipVertically = true, .channels = 0, .greyAsRgb = true});
        } catch (const engine::ImageDecodeException&) {
          return std::nullopt;
        }
      },
      ct);
  std::optional<engine::DecodedImage> image = co_await decoding;
  if (!image) co_return Invalid(uri);
  co_return engine::Texture2D::FromImage(*image);
}

engine::Task<std::shared_ptr<engine::Texture2D>> NFTService::CreateTexture2DAsync(std::vector<uint8_t> byteArray,
                                                                                  engine::CancellationToken ct) {
  auto making = textures_->CreateTexture2DAsync(std::move(byteArray), ct);
  co_return co_await making;
}

// Unlike the address overload, this keeps a grey image in one channel (R8), as it does not ask for
// widening to RGB.
std::shared_ptr<engine::Texture2D> NFTService::CreateTexture2D(std::span<const uint8_t> byteArray) {
  return TextureService::MakeTexture(TextureService::Decode(byteArray));
}

}  // namespace hv
