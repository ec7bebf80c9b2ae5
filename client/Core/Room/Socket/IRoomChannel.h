#pragma once
// IRoomChannel: what the game records, presence and chat need of the room channel:
// its liveness, its sends and the texts it delivers with the server's stamp.
// WSClientService implements it and BindRoomChannelServices binds it there; tests put a fake
// under it (RoomChannelTestSupport.h).
//
//   auto* channel = hv::ServiceLocator::Get<hv::IRoomChannel>();
//   if (channel->IsAlive()) channel->Send(room, hn, batchText).Forget();
//   channel->OnMessageObservable().Subscribe([](const hv::RoomChannelText& t) { ... });
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Server/Domain.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Unit.h"

#include <cstdint>
#include <string>

namespace hv {

// One record or record-batch text as the server relayed it, with the sender the server
// stamped on the frame. The server stamps every relayed frame with the sending
// connection's uid ("hn") and account and seals each record's "uid" to that uid; frames
// it sends for an operator carry "operator": true, which no client can produce. A
// record's own "uid" is the sender's word; these are the server's.
struct RoomChannelText {
  std::string data;              // one record or a batch {"data":[…]}
  uint32_t senderUid = 0;        // the uid of the sending connection; 0 when not stamped
  int64_t senderUserId = 0;      // the account of the sending connection; 0 when not stamped
  bool fromOperator = false;     // sent through the server's operator door
  // Records of AI-driven characters the sender simulates: each record keeps its own
  // "uid", one the server let this sender own (never a user's, never another sender's).
  bool fromAI = false;
  // Came as a direct message ("dm"), which the server relays outside the room's fan-out.
  bool direct = false;
};

class IRoomChannel : public virtual IServiceBase {
 public:
  virtual bool IsAlive() const = 0;
  // The server clock, Unix milliseconds.
  virtual int64_t ServerTimeMs() const = 0;

  // Each completes once the frame has been handed to the socket (true) or dropped
  // because the channel could not take it (false).
  virtual engine::Task<bool> Send(std::string room, std::string hn, std::string data) = 0;
  virtual engine::Task<bool> SendNoDelay(std::string room, std::string hn, std::string data) = 0;
  virtual engine::Task<bool> SendDirectMessage(uint32_t toUid, std::string hn, std::string data) = 0;
  virtual engine::Task<bool> SendTextChat(std::string room, std::string hn, std::string data) = 0;
  // Records the room under its key as joined (also when nothing can be sent), then
  // announces it when the channel is alive.
  virtual engine::Task<void> SendStatus(std::string roomKey, std::string room, std::string hn, int32_t userID,
                                        std::string userName, std::string areaID, std::string areaName,
                                        AppEnvironment env) = 0;
  virtual engine::Task<void> SendGroupMatching(std::string room, std::string hn, std::string type,
                                               std::string groupId, std::string json) = 0;
  virtual engine::Task<void> SendRoomMatching(std::string room, std::string hn, std::string type,
                                              std::string json) = 0;
  virtual engine::Task<void> ReconnectIfNeeded() = 0;

  // Every record or batch text of the joined rooms' "bmsg", "msg" and "chat" frames and
  // of "dm" frames, published from inside the socket's delivery in the Input phase.
  virtual engine::Observable<RoomChannelText> OnMessageObservable() const = 0;
  // Each time a connection opens.
  virtual engine::Observable<engine::Unit> OnOpenedObservable() const = 0;
  // Each time a connection closes.
  virtual engine::Observable<engine::Unit> OnClosedObservable() const = 0;
};

}  // namespace hv
