#pragma once
// TextureService: decodes image bytes into textures one at a time: the decoding runs on
// a worker thread, the texture is made on the main thread. Requests wait in a queue
// taken first in, first out; each frame starts at most one of them, and only while
// none is running.
//
//   auto making = hv::ServiceLocator::Get<hv::TextureService>()->CreateTexture2DAsync(bytes, DestroyToken());
//   std::shared_ptr<engine::Texture2D> texture = co_await making;   // null: the bytes decode to nothing
//
// A request ends with its texture, with null for bytes of no image format, with the
// decoder's error (engine::ImageDecodeException) for a broken image, with
// engine::NotSupportedException for a grey-and-alpha image, or cancelled: the awaiting
// caller is released as soon as its token is cancelled; a queued request whose token
// is cancelled never decodes, and a texture made for a cancelled request is destroyed.
// Main thread only (the decoder runs on the worker pool).

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Image/ImageDecoder.h"
#include "engine/Render/Texture2D.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace hv {

class TextureService : public BehaviourService<TextureService> {
 public:
  using TextureCompletionSource = engine::TaskCompletionSource<std::shared_ptr<engine::Texture2D>>;
  struct TextureTask {
    std::vector<uint8_t> data;
    engine::CancellationToken ct;
    std::shared_ptr<TextureCompletionSource> utcs;
  };
  // Bytes to pixels, called on a worker thread; none for bytes of no image format.
  using ImageDecoder = std::function<std::optional<engine::DecodedImage>(std::span<const uint8_t>)>;

  // Queues the bytes; the texture once they are decoded.
  engine::Task<std::shared_ptr<engine::Texture2D>> CreateTexture2DAsync(std::vector<uint8_t> byteArray,
                                                                        engine::CancellationToken ct);
  // The decoding step by itself, outside the queue: decodes on the worker pool and makes
  // the texture on the main thread. The token is looked at before and after decoding.
  engine::Task<std::shared_ptr<engine::Texture2D>> CreateTexture2DWithThreadPool(std::vector<uint8_t> byteArray,
                                                                                 engine::CancellationToken ct);
  // True when both textures exist and their PNG encodings are equal byte for byte.
  static bool CompareTextures(const std::shared_ptr<engine::Texture2D>& a, const std::shared_ptr<engine::Texture2D>& b);

  // The decoding of the step: bottom row first, with the file's own channel count.
  static std::optional<engine::DecodedImage> Decode(std::span<const uint8_t> bytes);
  // The texture of decoded pixels: one 8-bit channel per component (1, 3 or 4), no mip
  // chain, not linear; null for none; NotSupportedException for two components.
  static std::shared_ptr<engine::Texture2D> MakeTexture(std::optional<engine::DecodedImage> image);

  size_t WaitingTaskCount() const { return waitingTaskList_.size(); }
  bool IsRunning() const { return runningTask_ != nullptr; }
  // The decoder the queue and CreateTexture2DWithThreadPool use (Decode by default);
  // tests put one in place that records what it was given.
  void SetImageDecoder(ImageDecoder decoder) { decoder_ = std::move(decoder); }

 protected:
  void OnUpdate() override;

 private:
  engine::Task<void> Run(std::shared_ptr<TextureTask> task);

  std::deque<std::shared_ptr<TextureTask>> waitingTaskList_;
  std::shared_ptr<TextureTask> runningTask_;
  ImageDecoder decoder_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::TextureService, "Halvern.OvraCore.TextureService", "TextureService")
