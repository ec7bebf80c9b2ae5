/*
 * Answers for the room channel without a connection: every send finishes without waiting, the four
 * that report a result say false, and the two streams below are handed out from the object's own
 * members.
 */
#include "Core/Socket/IRoomChannel.h"

#include <chrono>

namespace hv {

// No server can be asked, so this is the device's clock in milliseconds since the Unix epoch. It
// follows changes to the device's time, so a later reading can be smaller than an earlier one.
int64_t OfflineRoomChannel::ServerTimeMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
engine::Task<bool> OfflineRoomChannel::Send(std::string, std::string, std::string) { co_return false; }
engine::Task<bool> OfflineRoomChannel::SendNoDelay(std::string, std::string, std::string) { co_return false; }
engine::Task<bool> OfflineRoomChannel::SendDirectMessage(uint32_t, std::string, std::string) { co_return false; }
engine::Task<bool> OfflineRoomChannel::SendTextChat(std::string, std::string, std::string) { co_return false; }
engine::Task<void> OfflineRoomChannel::SendStatus(std::string, std::string, std::string, int32_t, std::string,
                                                  std::string, std::string, AppEnvironment) {
  co_return;
}
engine::Task<void> OfflineRoomChannel::SendGroupMatching(std::string, std::string, std::string, std::string,
                                                         std::string) {
  co_return;
}
engine::Task<void> OfflineRoomChannel::SendRoomMatching(std::string, std::string, std::string, std::string) {
  co_return;
}
engine::Task<void> OfflineRoomChannel::ReconnectIfNeeded() { co_return; }
engine::Observable<RoomChannelText> OfflineRoomChannel::OnMessageObservable() const { return none_.AsObservable(); }
engine::Observable<engine::Unit> OfflineRoomChannel::OnOpenedObservable() const { return opened_.AsObservable(); }

}  // namespace hv
