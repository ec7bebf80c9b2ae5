#pragma once
// ContentDownload: the transfer under every download of a content-server file (a plain
// GET, or a "file://" read of the cache): time-out, first-bytes range, per-frame
// progress. It sits this low so that the layers below Core (the language files of the
// localisation) download the way the network service does.
//
//   auto text = co_await ContentDownload::TextAsync(url);   // nullopt on failure
//
// A failed transfer (no connection, time-out, status of 400 or above, a body the handler
// refuses) is no error: it gives false or none. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Net/WebRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hv {

// Receives a transfer's progress fraction (0 to 1), once per frame.
using DownloadProgress = std::function<void(float)>;

class ContentDownload {
 public:
  static constexpr int DefaultTimeoutSec = 60;

  // Runs the GET of `uri` into `handler`; true when the transfer succeeded. `timeoutSec`
  // -1 is 60 s; `range` n asks for the first n bytes. With `progress`, cancelling `ct`
  // aborts the transfer and throws OperationCanceledException; without, a token already
  // cancelled gives false and a later cancellation is not seen.
  static engine::Task<bool> TransferAsync(std::string uri, std::shared_ptr<engine::DownloadHandler> handler,
                                          DownloadProgress progress = {}, int timeoutSec = -1,
                                          engine::CancellationToken ct = {}, int range = -1);
  // The body as UTF-8 text.
  static engine::Task<std::optional<std::string>> TextAsync(std::string url, DownloadProgress progress = {},
                                                            int timeoutSec = -1, engine::CancellationToken ct = {});
};

}  // namespace hv
