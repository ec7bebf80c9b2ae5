#pragma once
// ServerContext: what the connections of one DevServer share. Owned by the server and
// outliving every connection; its members are thread-safe except `rooms`, which only
// the network thread touches (`roomStrand`): the room connections, on roomThreads,
// reach it by posting there.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/api/content/ContentFiles.h"
#include "devserver/DevServer.h"
#include "devserver/transport/EventStreams.h"
#include "devserver/api/fortress/FortressEconomy.h"
#include "devserver/api/fortress/FortressBattles.h"
#include "devserver/api/fortress/FortressTutorial.h"
#include "devserver/api/fortress/FortressUnits.h"
#include "devserver/api/accounts/GameAccounts.h"
#include "devserver/api/outside/OutsideServices.h"
#include "devserver/api/creations/NovimCreations.h"
#include "devserver/api/presents/PresentBox.h"
#include "devserver/api/notifications/PushDevices.h"
#include "devserver/transport/RequestLog.h"
#include "devserver/rooms/RoomChannel.h"
#include "devserver/rooms/RoomThreads.h"
#include "devserver/transport/ConnectionLimits.h"
#include "devserver/api/screenshots/ScreenshotList.h"
#include "devserver/api/outside/TwitterPeer.h"
#include "devserver/storage/UploadStore.h"

#include <boost/asio/any_io_executor.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace hv::devserver {

struct ServerContext {
  explicit ServerContext(DevServerOptions opts)
      : options(std::move(opts)),
        connections(options.maxConnections, options.maxConnectionsPerSource),
        content(options.contentDirectory), uploads(options.dataDirectory), accounts(options.dataDirectory),
        presents(options.dataDirectory), tutorial(options.dataDirectory), units(options.dataDirectory),
        economy(options.dataDirectory, std::make_unique<MasterEconomyRules>()), screenshots(options.dataDirectory), twitter(options.dataDirectory),
        novim(options.dataDirectory) {
    rooms.SetRelayAllowance({.bytesPerSecond = options.relayBytesPerSecond,
                             .burstBytes = options.relayBurstBytes,
                             .fanOutBytesPerSecond = options.relayFanOutBytesPerSecond,
                             .fanOutBurstBytes = options.relayFanOutBurstBytes});
    accounts.SetMaintenance(options.maintenance);
    accounts.SetForceUpdate(options.forceUpdate);
  }

  DevServerOptions options;
  ConnectionLimits connections;
  ContentFiles content;
  UploadStore uploads;
  ApiDispatcher api;
  EventStreams streams;
  RequestLog requests;
  RoomChannel rooms;
  GameAccounts accounts;
  PresentBox presents;
  PushDevices pushDevices;
  FortressTutorial tutorial;
  FortressBattles battles;
  FortressUnits units;
  FortressEconomy economy;
  ScreenshotList screenshots;
  TwitterPeer twitter;
  AnalyticsCollector analytics;
  AdNetwork ads;
  AppStore store;
  NovimCreations novim;
  std::string operatorToken;  // set by Start, before the first connection
  // The network thread's executor, where `rooms` runs; set by Start.
  boost::asio::any_io_executor roomStrand;
  RoomThreads roomThreads;
  // What all room connections hold queued, from every room thread.
  std::atomic<std::size_t> queuedRoomBytes{0};
  // Each account's open room connections (handshakes included).
  std::mutex roomConnectionsMutex;
  std::unordered_map<std::int64_t, std::size_t> roomConnections;
};

}  // namespace hv::devserver
