/*
 * Hands each non-empty block to the data callbacks, and tells the start callbacks once, just
 * before the first such block.
 */
#include "Core/Services/Network/StreamingDownloadHandler.h"

#include <utility>

namespace hv {

StreamingDownloadHandler::StreamingDownloadHandler(DataReceived onDataReceived, Started onStart, std::string streamID)
    : streamID_(std::move(streamID)) {
  if (onDataReceived) OnDataReceived.push_back(std::move(onDataReceived));
  if (onStart) OnStart.push_back(std::move(onStart));
}

bool StreamingDownloadHandler::ReceiveData(std::span<const uint8_t> data) {
  if (data.data() == nullptr || data.empty()) return false;
  // Callbacks may add or remove callbacks; iterate over copies.
  if (isFirstDataReceived_) {
    // Cleared before the callbacks run, so the start is not announced again even if one throws.
    isFirstDataReceived_ = false;
    auto started = OnStart;
    for (auto& callback : started) {
      if (callback) callback(streamID_);
    }
  }
  // Copied after the start callbacks, so a data callback added by one of them already gets this
  // block.
  auto received = OnDataReceived;
  for (auto& callback : received) {
    if (callback) callback(data, static_cast<int>(data.size()), streamID_);
  }
  return true;
}

}  // namespace hv
