#include "engine/Core/FrameLoop.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Guarded.h"
#include "engine/Core/Exception.h"

#include <algorithm>
#include <thread>

namespace engine {
namespace {
FrameLoop* g_current = nullptr;

FrameLoop& defaultLoop() {
  static FrameLoop loop;
  return loop;
}

// A throwing callback must not take the frame down with it: log and go on, the way
// a game engine treats an exception in a script's update.
}  // namespace

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Input: return "Input";
    case Phase::FixedStep: return "FixedStep";
    case Phase::Update: return "Update";
    case Phase::AfterUpdate: return "AfterUpdate";
    case Phase::LateUpdate: return "LateUpdate";
    case Phase::AfterLateUpdate: return "AfterLateUpdate";
    case Phase::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}

FrameLoop::FrameLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
  lastFrameClock_ = clock_->Now();
}

void FrameLoop::ShutdownServices() {
  // Services may still use the loop (handlers, Current()) while they shut down.
  Installation keepCurrent(this);
  shuttingDown_ = true;
  for (size_t i = services_.size(); i-- > 0;) {
    auto owner = std::move(services_[i].owner);
    owner.reset();
    services_[i].raw = nullptr;
  }
  services_.clear();
}

FrameLoop::~FrameLoop() {
  ShutdownServices();
  {
    std::lock_guard lock(posted_->mutex);
    posted_->open = false;
    posted_->queue.clear();
  }
  if (g_current == this) g_current = nullptr;
}

FrameLoop& FrameLoop::Current() { return g_current ? *g_current : defaultLoop(); }

FrameLoop::Installation::Installation(FrameLoop* loop) : previous_(g_current) { g_current = loop; }
FrameLoop::Installation::~Installation() { g_current = previous_; }

FrameLoop::HandlerId FrameLoop::AddHandler(Phase phase, std::function<void()> fn, int order) {
  auto& handlers = phases_[static_cast<int>(phase)].handlers;
  auto h = std::make_shared<Handler>(Handler{nextHandler_++, order, std::move(fn)});
  auto pos = std::upper_bound(handlers.begin(), handlers.end(), order,
                              [](int o, const std::shared_ptr<Handler>& x) { return o < x->order; });
  handlers.insert(pos, h);
  return h->id;
}

void FrameLoop::RemoveHandler(HandlerId id) {
  for (auto& slots : phases_) {
    auto& hs = slots.handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        hs.erase(it);
        return;
      }
    }
  }
}

void FrameLoop::Schedule(Phase phase, std::function<bool()> poll) {
  phases_[static_cast<int>(phase)].incoming.push_back(std::move(poll));
}

void FrameLoop::Post(std::function<void()> fn) { posted_->Post(std::move(fn)); }

void FrameLoop::PostAwaited(std::function<void()> fn) { posted_->PostAwaited(std::move(fn)); }

void FrameLoop::PostTarget::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex);
  if (open) queue.push_back(std::move(fn));
}

void FrameLoop::PostTarget::PostAwaited(std::function<void()> fn) {
  std::lock_guard lock(mutex);
  if (!open) return;
  queue.push_back(std::move(fn));
  awaited = true;
  posted.notify_one();
  if (wakeWaiter) wakeWaiter();
}

void FrameLoop::SetWaiter(Waiter* waiter) {
  std::lock_guard lock(posted_->mutex);
  waiter_ = waiter;
  posted_->wakeWaiter = waiter ? std::function<void()>([waiter] { waiter->Wake(); }) : nullptr;
}

bool FrameLoop::WaitBetweenFrames(std::chrono::steady_clock::time_point earliest,
                                  std::chrono::steady_clock::time_point deadline) {
  using Steady = std::chrono::steady_clock;
  std::this_thread::sleep_until(std::min(earliest, deadline));
  for (;;) {
    if (Steady::now() >= deadline) return false;
    {
      std::unique_lock lock(posted_->mutex);
      if (posted_->awaited) return true;
      if (!waiter_ || !waiter_->Watching()) {
        posted_->posted.wait_until(lock, deadline, [this] { return posted_->awaited; });
        continue;
      }
    }
    if (waiter_->WaitUntil(deadline)) return true;
  }
}

void FrameLoop::DrainPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(posted_->mutex);
    work.swap(posted_->queue);
    posted_->awaited = false;
  }
  for (auto& fn : work) RunGuarded("a posted callback", fn);
}

void FrameLoop::RunHandlers(PhaseSlots& slots, bool beforePolls) {
  if (slots.handlers.empty()) return;
  // Copy: handlers may add or remove handlers while they run.
  auto snapshot = slots.handlers;
  for (auto& h : snapshot) {
    if ((h->order < 0) != beforePolls || h->removed) continue;
    RunGuarded("a frame handler", h->fn);
  }
}

void FrameLoop::RunPolls(PhaseSlots& slots) {
  if (slots.active.empty()) return;
  std::vector<std::function<bool()>> current;
  current.swap(slots.active);
  std::vector<std::function<bool()>> keep;
  keep.reserve(current.size());
  for (auto& poll : current) {
    bool done = true;
    RunGuarded("a wait", [&] { done = poll(); });
    if (!done) keep.push_back(std::move(poll));
  }
  // Polls that were kept go before anything scheduled meanwhile for this pass.
  if (!slots.active.empty()) {
    keep.insert(keep.end(), std::make_move_iterator(slots.active.begin()), std::make_move_iterator(slots.active.end()));
  }
  slots.active = std::move(keep);
}

void FrameLoop::RunPhase(Phase phase) {
  phase_ = phase;
  auto& slots = phases_[static_cast<int>(phase)];
  // Polls scheduled before this pass are due now; those scheduled during it wait
  // for the next pass.
  if (!slots.incoming.empty()) {
    slots.active.insert(slots.active.end(), std::make_move_iterator(slots.incoming.begin()),
                        std::make_move_iterator(slots.incoming.end()));
    slots.incoming.clear();
  }
  if (phase == Phase::Input) DrainPosted();
  RunHandlers(slots, true);
  RunPolls(slots);
  RunHandlers(slots, false);
  // What the input handlers posted (the network pump hands its frames on this way, so
  // as not to publish inside its own delivery) is due in this frame's Update, not the
  // next frame's.
  if (phase == Phase::Input) DrainPosted();
}

void FrameLoop::RunFrame() {
  inFrame_ = true;
  double now = clock_->Now();
  double unscaled = std::max(0.0, now - lastFrameClock_);
  lastFrameClock_ = now;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = std::min(unscaled, time_.maximumDeltaTime) * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup = now;

  RunPhase(Phase::Input);

  fixedAccumulator_ += time_.deltaTime;
  if (time_.fixedDeltaTime > 0) {
    time_.inFixedStep = true;
    // A tiny tolerance so that 0.02 + 0.02 + ... lands on whole steps.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
      fixedAccumulator_ -= time_.fixedDeltaTime;
      time_.fixedTime += time_.fixedDeltaTime;
      RunPhase(Phase::FixedStep);
    }
    time_.inFixedStep = false;
  }

  RunPhase(Phase::Update);
  RunPhase(Phase::AfterUpdate);
  RunPhase(Phase::LateUpdate);
  RunPhase(Phase::AfterLateUpdate);
  RunPhase(Phase::EndOfFrame);
  if (render_) {
    // A copy: the callback may replace or remove itself while it runs.
    auto render = render_;
    RunGuarded("the render callback", render);
  }
  phase_ = Phase::Input;
  inFrame_ = false;
}

void FrameLoop::Run(int64_t maxFrames) {
  quit_ = false;
  int64_t frames = 0;
  auto next = std::chrono::steady_clock::now();
  auto last = next;
  while (!quit_ && (maxFrames <= 0 || frames < maxFrames)) {
    int fps = std::max(1, time_.targetFrameRate);
    if (clock_->IsReal()) {
      const auto period = std::chrono::nanoseconds(1'000'000'000LL / fps);
      const auto floor = last + period / 4;
      auto deadline = next;
      if (!dueWakes_.empty()) deadline = std::min(next, std::max(floor, *std::min_element(dueWakes_.begin(), dueWakes_.end())));
      bool early = frames > 0 && WaitBetweenFrames(floor, deadline);
      if (frames == 0) std::this_thread::sleep_until(next);
      const auto now = std::chrono::steady_clock::now();
      early = early || (frames > 0 && deadline < next);
      // This frame serves every wake due by now.
      std::erase_if(dueWakes_, [now](auto when) { return when <= now; });
      last = now;
      next = early ? now + period : next + period;
      if (next < now) next = now;  // fell behind: do not try to catch up in a burst
    } else if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) {
      manual->Advance(1.0 / fps);
    }
    RunFrame();
    ++frames;
  }
}

}  // namespace engine
