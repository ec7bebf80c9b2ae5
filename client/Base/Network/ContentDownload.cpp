#include "Base/Network/ContentDownload.h"

#include "engine/Async/Waits.h"

namespace hv {

engine::Task<bool> ContentDownload::TransferAsync(std::string uri, std::shared_ptr<engine::DownloadHandler> handler,
                                                  DownloadProgress progress, int timeoutSec,
                                                  engine::CancellationToken ct, int range) {
  engine::WebRequest request = engine::WebRequest::Get(std::move(uri));
  request.SetDownloadHandler(std::move(handler));
  request.SetTimeout(timeoutSec == -1 ? DefaultTimeoutSec : timeoutSec);
  if (range != -1) request.SetRequestHeader("Range", "bytes=0-" + std::to_string(range - 1));

  engine::WebRequestResult result = engine::WebRequestResult::InProgress;
  if (progress) {
    auto sending = request.SendWebRequest(ct);
    // The frame wait takes no token: a cancellation aborts the transfer, which ends the
    // send task, and awaiting it below raises the cancellation.
    while (!sending.IsCompleted()) {
      progress(request.DownloadProgress());
      auto frame = engine::NextFrame();
      co_await frame;
    }
    result = co_await sending;
    // The loop above samples only while the transfer runs: the last value it saw is
    // from the frame before the end.
    if (result == engine::WebRequestResult::Success) progress(request.DownloadProgress());
  } else {
    if (ct.IsCancellationRequested()) co_return false;
    auto sending = request.SendWebRequest();
    result = co_await sending;
  }
  co_return result == engine::WebRequestResult::Success;
}

engine::Task<std::optional<std::string>> ContentDownload::TextAsync(std::string url, DownloadProgress progress,
                                                                    int timeoutSec, engine::CancellationToken ct) {
  auto handler = std::make_shared<engine::BufferDownloadHandler>();
  auto transfer = TransferAsync(std::move(url), handler, std::move(progress), timeoutSec, ct);
  const bool succeeded = co_await transfer;
  if (!succeeded) co_return std::nullopt;
  co_return handler->Text();
}

}  // namespace hv
