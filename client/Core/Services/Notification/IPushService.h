#pragma once
// IPushService: the device's push-messaging service as PushMessagingService uses it:
// the token it issues for this installation, an event for each new token, and an event
// for each incoming message with its data map. On this desktop the development
// implementation (DevPushService) takes messages from the development server.
//
//   auto* push = hv::ServiceLocator::Get<hv::IPushService>();
//   push->Start();                                  // PushUnavailableError: none here
//   push->OnMessageReceived().Subscribe([](const hv::PushMessage& m) { ... });
//
// Events are raised on the main thread. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hv {

// One push message: its data map, in the order the service delivered it.
struct PushMessage {
  std::vector<std::pair<std::string, std::string>> data;
};

// No push service exists on this device or build.
class PushUnavailableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IPushService : public virtual IServiceBase {
 public:
  // Connects to the push service; throws PushUnavailableError when there is none.
  virtual void Start() = 0;
  virtual engine::Observable<std::string> OnTokenReceived() const = 0;
  virtual engine::Observable<PushMessage> OnMessageReceived() const = 0;
  // The current token; fails when none can be had.
  virtual engine::Task<std::string> GetTokenAsync(engine::CancellationToken ct) = 0;
};

}  // namespace hv
