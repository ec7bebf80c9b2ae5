/*
 * Estimates how far the server's clock is from the local one by exchanging time messages over the
 * room channel. A request carries the local time; the reply brings it back with the server's time,
 * and the two plus the time of receipt give an offset. Requests go out at Initialize, after an
 * area loads, on resuming from a pause and at a fixed debug interval. Ordinary replies set the
 * offset in reading_, which also holds the local time refreshed each update, while debug replies
 * only feed a separate median.
 */
#include "Core/Service/ServerClock/UnixtimeService.h"

#include "Core/Service/Online/WSClientService.h"
#include "Core/Service/ServerClock/IAreaSceneLoads.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Reactive/Operators.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace hv {

namespace {

constexpr std::string_view kDiff = "diff";
constexpr std::string_view kDiffDebug = "diff_debug";

// Accepts only text that is a number from end to end: "12a", an empty field or a value beyond 64
// bits gives none.
std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void UnixtimeService::OnCreate() {
  ReadLocalTime();
  // Creates the room channel, which then waits for the domains and the socket address.
  wsClientService_ = ServiceLocator::Get<WSClientService>();
}

void UnixtimeService::OnUpdate() { ReadLocalTime(); }

void UnixtimeService::ReadLocalTime() { reading_->SetLocal(ServiceLocator::Get<ILocalUnixClock>()->NowUnixMilliseconds()); }

void UnixtimeService::Initialize() {
  // A second call would double the subscriptions and the interval, and with them every request.
  if (initialized_) return;
  initialized_ = true;
  // Subscribed before the first request is sent, so its reply can't arrive unheard.
  wsClientService_->OnTimeMessageObservable()
      .Subscribe([this](const std::string& data) { OnReceivedTimeMessage(data); })
      .AddTo(this);
  // Only the app shell has area scenes; Core alone (its tests) has none to follow.
  IAreaSceneLoads* loads = ServiceLocator::TryGet<IAreaSceneLoads>();
  if (loads == nullptr && !ServiceLocator::BoundTo<IAreaSceneLoads>().empty()) loads = ServiceLocator::Get<IAreaSceneLoads>();
  if (loads != nullptr) {
    loads->SubscribeAreaLoaded([this] { SendTimeRequestMessageAsync(false).Forget(); }).AddTo(this);
  }
  SendTimeRequestMessageAsync(false).Forget();
  engine::Observables::Interval(DebugIntervalSeconds)
      .Subscribe([this](int64_t) { SendTimeRequestMessageAsync(true).Forget(); })
      .AddTo(this);
}

void UnixtimeService::OnPause(bool paused) {
  const bool resumed = paused_ && !paused;
  paused_ = paused;
  // A resume before Initialize sends nothing, as no one would be listening for the reply yet.
  if (resumed && initialized_) SendTimeRequestMessageAsync(false).Forget();
}

engine::Task<void> UnixtimeService::SendTimeRequestMessageAsync(bool isDebug) {
  // Looked up at each test: at shutdown the channel may go before this service.
  auto alive = engine::WaitUntil(
      [] {
        auto* ws = ServiceLocator::TryGet<WSClientService>();
        return ws != nullptr && ws->IsAlive();
      },
      DestroyToken());
  co_await alive;
  // The wait may have taken long; an older reading would put that delay into the measured round
  // trip.
  ReadLocalTime();
  // The trailing comma leaves the third field open for the server's time, as in "diff,1000,".
  std::string text = std::string(isDebug ? kDiffDebug : kDiff) + "," + std::to_string(reading_->UnixtimeMsecOnLocal()) + ",";
  auto sending = ServiceLocator::Get<WSClientService>()->SendTimeRequest(std::move(text));
  co_await sending;
}

std::optional<UnixtimeService::TimeReply> UnixtimeService::ParseTimeReply(std::string_view data) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = data.find(',', start);
    parts.push_back(data.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // A fourth part is enough to reject the message, so longer input isn't split any further.
    if (comma == std::string_view::npos || parts.size() > 3) break;
    start = comma + 1;
  }
  if (parts.size() != 3 || (parts[0] != kDiff && parts[0] != kDiffDebug)) return std::nullopt;
  const auto clientMs = ParseInt64(parts[1]);
  const auto serverMs = ParseInt64(parts[2]);
  // A request echoed unchanged ends here: "diff,1000," has three parts, but the last is empty.
  if (!clientMs || !serverMs) return std::nullopt;
  return TimeReply{parts[0] == kDiffDebug, *clientMs, *serverMs};
}

std::optional<int64_t> UnixtimeService::ComputeOffset(int64_t clientMs, int64_t serverMs, int64_t nowMs) {
  int64_t elapsed = 0;
  // Both stamps come from message text and may hold any 64-bit value, so each subtraction is
  // checked for overflow.
  if (__builtin_sub_overflow(nowMs, clientMs, &elapsed)) return std::nullopt;
  // The reply's share of the round trip, in single precision as the peers compute it.
  const float lead = static_cast<float>(elapsed) * 0.4f;
  constexpr float kLimit = 9.2e18f;  // below 2^63, so that the conversion is defined
  if (!(std::fabs(lead) < kLimit)) return std::nullopt;
  int64_t offset = 0;
  if (__builtin_sub_overflow(serverMs, clientMs, &offset)) return std::nullopt;
  if (__builtin_sub_overflow(offset, static_cast<int64_t>(lead), &offset)) return std::nullopt;
  // With client 1000, server 6000 and now 1200, the lead is 80 and the offset 4920: the server's
  // stamp is matched with local time 1080.
  return offset;
}

// The history is taken by value because sorting the original would lose the arrival order by which
// old entries are dropped.
int64_t UnixtimeService::Median(std::deque<int64_t> history) {
  if (history.empty()) return 0;
  std::sort(history.begin(), history.end());
  const size_t n = history.size();
  if (n % 2 == 1) return history[n / 2];
  const int64_t a = history[n / 2 - 1];
  const int64_t b = history[n / 2];
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum / 2;
  // Halving first avoids the overflow, and the remainders restore what it cut off: 3 and 5 would
  // give 1 + 2 + 1 = 4.
  return a / 2 + b / 2 + (a % 2 + b % 2) / 2;
}

void UnixtimeService::OnReceivedTimeMessage(std::string_view data) {
  const std::optional<TimeReply> reply = ParseTimeReply(data);
  if (!reply) {
    engine::Debug::LogDebug("server clock: ignored the reply '{}'", data.substr(0, 64));
    return;
  }
  // Refreshed here so that the round trip ends at the receipt and not at the last update.
  ReadLocalTime();
  const int64_t nowMs = reading_->UnixtimeMsecOnLocal();
  const std::optional<int64_t> offset = ComputeOffset(reply->clientMs, reply->serverMs, nowMs);
  if (!offset) {
    engine::Debug::LogDebug("server clock: ignored a reply whose times do not fit");
    return;
  }
  if (reply->isDebug) {
    // Appended first and trimmed after, so the median covers the newest offsets, this one
    // included.
    historyDiffServerTimeMsec_.push_back(*offset);
    while (historyDiffServerTimeMsec_.size() > static_cast<size_t>(HistoryLength)) historyDiffServerTimeMsec_.pop_front();
    diffServerTimeMsecForDebug_ = Median(historyDiffServerTimeMsec_);
    return;
  }
  // One ordinary reply replaces the offset outright, with no averaging over earlier ones.
  reading_->SetDiff(*offset);
  lastRoundTripMsec_ = nowMs - reply->clientMs;  // fits: ComputeOffset checked it
  engine::Debug::Log("server clock: offset {} ms (round trip {} ms)", *offset, *lastRoundTripMsec_);
}

}  // namespace hv
