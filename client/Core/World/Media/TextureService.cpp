#include "Core/World/Media/TextureService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

namespace hv {

engine::Task<std::shared_ptr<engine::Texture2D>> TextureService::CreateTexture2DAsync(std::vector<uint8_t> byteArray,
                                                                                      engine::CancellationToken ct) {
  auto task = std::make_shared<TextureTask>();
  task->data = std::move(byteArray);
  task->ct = ct;
  task->utcs = std::make_shared<TextureCompletionSource>();
  // The caller is released at once; the queue still skips the task when its turn comes.
  engine::CancellationRegistration registration = ct.Register([utcs = task->utcs] { utcs->TrySetCanceled(); });
  waitingTaskList_.push_back(task);
  auto completion = task->utcs->GetTask();
  co_return co_await completion;
}

void TextureService::OnUpdate() {
  if (runningTask_ || waitingTaskList_.empty()) return;
  runningTask_ = waitingTaskList_.front();
  waitingTaskList_.pop_front();
  auto run = Run(runningTask_);
  run.Forget();
}

engine::Task<void> TextureService::Run(std::shared_ptr<TextureTask> task) {
  try {
    if (task->ct.IsCancellationRequested()) {
      task->utcs->TrySetCanceled();
    } else {
      auto decoding = CreateTexture2DWithThreadPool(std::move(task->data), task->ct);
      std::shared_ptr<engine::Texture2D> texture = co_await decoding;
      if (task->ct.IsCancellationRequested()) {
        if (texture) texture->Destroy();
        task->utcs->TrySetCanceled();
      } else {
        task->utcs->TrySetResult(std::move(texture));
      }
    }
  } catch (const engine::OperationCanceledException&) {
    task->utcs->TrySetCanceled();
  } catch (...) {
    task->utcs->TrySetException(std::current_exception());
  }
  // Back on the main thread however the run ended: the next task starts in a later frame.
  if (runningTask_ == task) runningTask_.reset();
}

engine::Task<std::shared_ptr<engine::Texture2D>> TextureService::CreateTexture2DWithThreadPool(
    std::vector<uint8_t> byteArray, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  ImageDecoder decoder = decoder_ ? decoder_ : ImageDecoder(&Decode);
  // Bound to the service's end only, not to the token: a decode that has begun runs to
  // its end, so that never two run at once; its result is dropped below when the token
  // was cancelled meanwhile.
  auto decoding =
      engine::RunOnThreadPool([decoder, bytes = std::move(byteArray)] { return decoder(bytes); }, DestroyToken());
  std::optional<engine::DecodedImage> image = co_await decoding;
  ct.ThrowIfCancellationRequested();
  co_return MakeTexture(std::move(image));
}

std::optional<engine::DecodedImage> TextureService::Decode(std::span<const uint8_t> bytes) {
  return engine::DecodeImage(bytes, {.flipVertically = true, .channels = 0});
}

std::shared_ptr<engine::Texture2D> TextureService::MakeTexture(std::optional<engine::DecodedImage> image) {
  if (!image) return nullptr;
  if (image->channels == 2)
    throw engine::NotSupportedException("an image of grey and alpha (2 channels) cannot become a texture");
  return engine::Texture2D::FromImage(*image, /*mipChain=*/false, /*linear=*/false);
}

bool TextureService::CompareTextures(const std::shared_ptr<engine::Texture2D>& a,
                                     const std::shared_ptr<engine::Texture2D>& b) {
  if (!a || !b || !a->IsAlive() || !b->IsAlive()) return false;
  return a->EncodeToPNG() == b->EncodeToPNG();
}

}  // namespace hv
