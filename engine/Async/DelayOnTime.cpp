#include "engine/Async/DelayOnTime.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {
namespace {

using Steady = std::chrono::steady_clock;

// One thread for the process: at each time handed to it, it ends the wait of that
// loop for its next frame, as a worker's awaited result does.
class DueWakes {
 public:
  static DueWakes& Instance() {
    static DueWakes wakes;
    return wakes;
  }
  ~DueWakes() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void At(Steady::time_point when, std::weak_ptr<FrameLoop::PostTarget> loop) {
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      due_.emplace(when, std::move(loop));
    }
    changed_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (due_.empty()) {
        changed_.wait(lock);
        continue;
      }
      const auto first = due_.begin();
      if (Steady::now() < first->first) {
        changed_.wait_until(lock, first->first);
        continue;
      }
      std::shared_ptr<FrameLoop::PostTarget> loop = first->second.lock();
      due_.erase(first);
      lock.unlock();
      // A loop that is gone has closed its target: the post is dropped.
      if (loop) loop->PostAwaited([] {});
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::multimap<Steady::time_point, std::weak_ptr<FrameLoop::PostTarget>> due_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

void WakeFrameWhenDue(double seconds, bool unscaled) {
  FrameLoop& loop = FrameLoop::Current();
  const TimeState& time = loop.Time();
  const double scale = unscaled ? 1.0 : time.timeScale;
  if (!loop.GetClock().IsReal() || !(seconds > 0) || !std::isfinite(seconds) || !(scale > 0)) return;
  // Counted from the current frame's start, which lies this far back; a little past the
  // time, so that the woken frame does not start just short of it.
  const double sinceFrameStart = std::max(0.0, loop.GetClock().Now() - time.realtimeSinceStartup);
  const double wait = seconds / scale - sinceFrameStart + 0.0005;
  const auto when = Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(wait));
  DueWakes::Instance().At(when, loop.GetPostTarget());
}

Task<void> DelaySecondsOnTime(double seconds, CancellationToken ct) {
  WakeFrameWhenDue(seconds);
  return DelaySeconds(seconds, std::move(ct));
}

}  // namespace engine
