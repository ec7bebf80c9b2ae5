#pragma once
// UnixtimeService: the server's time for the whole client: the local Unix time, read
// when the service is made and then once per frame, plus the offset (server minus
// local) measured over the room channel.
//
// Measurement: a "time" frame "diff,<local ms>," is answered "diff,<local ms>,<server ms>";
// the offset is server − sent − 0.4 × (round trip), so that the reply's own travel is
// counted. It is measured at Initialize, after each area scene has loaded and when the
// app returns from the background; a "diff_debug" request every 5 s feeds only the
// median of the last 15 (DiffServerTimeMsecForDebug). A request waits for the channel
// to be alive; the service's destruction ends the wait.
//
//   auto* clock = hv::ServiceLocator::Get<hv::UnixtimeService>();
//   clock->Initialize(areaLoads);               // once, by the start-up
//   int64_t ms = clock->UnixtimeMsecOnServer();
//
// Differences are taken in 64 bits and a reply whose numbers would overflow is ignored.
// Main thread only, except Reading(), whose object any thread may read.

#include "Base/ServiceLocator.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/ServerClock/IServerClock.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class WSClientService;

class UnixtimeService final : public BehaviourService<UnixtimeService>, public IUnixtimeService, public IServerClock {
 public:
  static constexpr int HistoryLength = 15;
  static constexpr double DebugIntervalSeconds = 5.0;

  // Making the clock makes the room channel, which then waits for the domains and the
  // socket address; the channel reads the server time from this clock once handed it.
  using Dependencies = engine::Deps<AppService<ILocalUnixClock>, AppService<WSClientService>>;
  void Construct(ILocalUnixClock* localClock, WSClientService* channel);

  void Initialize(IAreaSceneLoads* areaLoads) override;

  int64_t UnixtimeSecOnServer() const override { return reading_->UnixtimeSecOnServer(); }
  int64_t UnixtimeMsecOnServer() const override { return reading_->UnixtimeMsecOnServer(); }
  int64_t DiffServerTimeMsec() const override { return reading_->DiffServerTimeMsec(); }
  std::shared_ptr<const ServerTimeReading> Reading() const override { return reading_; }
  int64_t DiffServerTimeMsecForDebug() const { return diffServerTimeMsecForDebug_; }
  // Round trip of the last "diff" reply, in ms; none before the first.
  std::optional<int64_t> LastRoundTripMsec() const { return lastRoundTripMsec_; }

  // Sends a "diff" (or "diff_debug") request once the channel is alive. Not awaited
  // by its callers.
  engine::Task<void> SendTimeRequestMessageAsync(bool isDebug);
  // Handles one reply text; malformed ones are ignored.
  void OnReceivedTimeMessage(std::string_view data);

 protected:
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void ReadLocalTime();

  std::shared_ptr<ServerTimeReading> reading_ = std::make_shared<ServerTimeReading>();
  int64_t diffServerTimeMsecForDebug_ = 0;
  std::deque<int64_t> historyDiffServerTimeMsec_;
  std::optional<int64_t> lastRoundTripMsec_;
  bool initialized_ = false;
  bool paused_ = false;
  ILocalUnixClock* localClock_ = nullptr;
  // A Ref: at shutdown the channel may go before this service.
  engine::Ref<WSClientService> wsClientService_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::UnixtimeService, "Halvern.OvraCore.UnixtimeService", "UnixtimeService")
