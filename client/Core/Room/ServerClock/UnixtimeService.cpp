/*
 * Keeps one shared reading of local time and server offset up to date, and measures that offset by
 * exchanging time messages over the room channel. Requests start from Initialize, area loads,
 * resuming and a timer; replies come back through the channel's observable to
 * OnReceivedTimeMessage, which either moves the real offset or feeds the debug median. Construct
 * must have run before anything else, since the other methods use the clock and channel it stores.
 */
#include "Core/Room/ServerClock/UnixtimeService.h"

#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/ServerClock/IAreaSceneLoads.h"
#include "Core/Room/ServerClock/ServerClockMath.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Reactive/Operators.h"


namespace hv {

namespace {

constexpr std::string_view kDiff = "diff";
constexpr std::string_view kDiffDebug = "diff_debug";

}  // namespace

void UnixtimeService::Construct(ILocalUnixClock* localClock, WSClientService* channel) {
  localClock_ = localClock;
  wsClientService_ = channel;
  // Read before the channel is handed this clock, so that it never sees a reading without a local
  // time.
  ReadLocalTime();
  channel->SetServerClock(this);
}

void UnixtimeService::OnUpdate() { ReadLocalTime(); }

// The channel may outlive the clock (shutdown order); it must not read a clock that is gone.
void UnixtimeService::OnDestroy() {
  if (wsClientService_) wsClientService_->SetServerClock(nullptr);
}

void UnixtimeService::ReadLocalTime() { reading_->SetLocal(localClock_->NowUnixMilliseconds()); }

void UnixtimeService::Initialize(IAreaSceneLoads* areaLoads) {
  // A second call would double the subscriptions and the timer.
  if (initialized_) return;
  initialized_ = true;
  // Subscribed ahead of the first request, so that its reply finds a listener.
  wsClientService_->OnTimeMessageObservable()
      .Subscribe([this](const std::string& data) { OnReceivedTimeMessage(data); })
      .AddTo(this);
  if (areaLoads != nullptr) {
    areaLoads->SubscribeAreaLoaded([this] { SendTimeRequestMessageAsync(false).Forget(); }).AddTo(this);
  }
  SendTimeRequestMessageAsync(false).Forget();
  engine::Observables::Interval(DebugIntervalSeconds)
      .Subscribe([this](int64_t) { SendTimeRequestMessageAsync(true).Forget(); })
      .AddTo(this);
}

void UnixtimeService::OnPause(bool paused) {
  // Compared before paused_ is overwritten: only a change from paused to running measures again,
  // not a repeated "not paused".
  const bool resumed = paused_ && !paused;
  paused_ = paused;
  if (resumed && initialized_) SendTimeRequestMessageAsync(false).Forget();
}

engine::Task<void> UnixtimeService::SendTimeRequestMessageAsync(bool isDebug) {
  auto alive = engine::WaitUntil([this] { return wsClientService_ && wsClientService_->IsAlive(); }, DestroyToken());
  co_await alive;
  // The wait may have lasted many frames. A stamp taken before it would count the waiting as
  // travel: 10 s of it would shift the offset by 4 s.
  ReadLocalTime();
  std::string text = std::string(isDebug ? kDiffDebug : kDiff) + "," + std::to_string(reading_->UnixtimeMsecOnLocal()) + ",";
  // The Ref is tested again because the channel may have gone since the wait was set up.
  if (!wsClientService_) co_return;
  auto sending = wsClientService_->SendTimeRequest(std::move(text));
  co_await sending;
}

void UnixtimeService::OnReceivedTimeMessage(std::string_view data) {
  const std::optional<ServerClockMath::TimeReply> reply = ServerClockMath::ParseTimeReply(data);
  if (!reply) {
    engine::Debug::LogDebug("server clock: ignored the reply '{}'", data.substr(0, 64));
    return;
  }
  ReadLocalTime();
  const int64_t nowMs = reading_->UnixtimeMsecOnLocal();
  const std::optional<int64_t> offset = ServerClockMath::ComputeOffset(reply->clientMs, reply->serverMs, nowMs);
  if (!offset) {
    engine::Debug::LogDebug("server clock: ignored a reply whose times do not fit");
    return;
  }
  if (reply->isDebug) {
    // Oldest out first, so the median follows the latest replies. This branch returns before
    // SetDiff, leaving the time the client uses untouched.
    historyDiffServerTimeMsec_.push_back(*offset);
    while (historyDiffServerTimeMsec_.size() > static_cast<size_t>(HistoryLength)) historyDiffServerTimeMsec_.pop_front();
    diffServerTimeMsecForDebug_ = ServerClockMath::Median(historyDiffServerTimeMsec_);
    return;
  }
  reading_->SetDiff(*offset);
  lastRoundTripMsec_ = nowMs - reply->clientMs;  // fits: ComputeOffset checked it
  engine::Debug::Log("server clock: offset {} ms (round trip {} ms)", *offset, *lastRoundTripMsec_);
}

}  // namespace hv
