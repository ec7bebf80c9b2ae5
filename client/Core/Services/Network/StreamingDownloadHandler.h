#pragma once
// StreamingDownloadHandler: the body handler of the streamed POST; it passes every
// received block to its callbacks as it arrives and keeps nothing.

#include "engine/Net/WebRequest.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace hv {

class StreamingDownloadHandler : public engine::DownloadHandler {
 public:
  // `data` holds the block in its first `dataLength` bytes.
  using DataReceived = std::function<void(std::span<const uint8_t> data, int dataLength, const std::string& streamID)>;
  using Started = std::function<void(const std::string& streamID)>;

  StreamingDownloadHandler(DataReceived onDataReceived, Started onStart, std::string streamID);

  // Multicast: every added callback is called, in the order added; empty ones are skipped.
  std::vector<DataReceived> OnDataReceived;
  std::vector<Started> OnStart;

  // An empty block stops the transfer.
  bool ReceiveData(std::span<const uint8_t> data) override;

  const std::string& StreamID() const { return streamID_; }

 private:
  bool isFirstDataReceived_ = true;
  std::string streamID_;
};

}  // namespace hv
