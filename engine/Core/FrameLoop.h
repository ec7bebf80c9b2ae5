#pragma once
// FrameLoop: runs each frame in fixed phases, and is where every wait, behaviour,
// tween and network pump is scheduled.
//
//   Input → FixedStep (zero or more times) → Update → AfterUpdate → LateUpdate
//         → AfterLateUpdate → EndOfFrame
//
//   auto& loop = engine::FrameLoop::Current();
//   loop.AddHandler(engine::Phase::Update, [] { ... });        // every frame
//   loop.Schedule(engine::Phase::Update, [] { return done(); }); // until it returns true
//   loop.RunFrame();
//
// Timing rules the client relies on:
// - A scheduled poll is first tested at the NEXT pass of its phase, never inside the
//   call that schedules it: a wait started in Update for a condition that already
//   holds ends in the next frame's Update.
// - Completing a task resumes its awaiter at once, in the same phase (see Task.h).
// Handlers with order < 0 run before a phase's polls, the rest after; Input then runs
// the work posted meanwhile. Main thread only; workers post with MainThread::Post.
// - Run paces frames to the target rate, but what a task waits on ends the wait for the
//   next frame early: a worker's awaited result (PostAwaited) or the Waiter's event (a
//   finished web transfer). So a chain of answers costs a few milliseconds a link, not
//   a frame's time. An early frame starts no sooner than a quarter of the frame time
//   after the last, so the loop runs at most four times its rate; room traffic and
//   other plain posts wake nothing.

#include "engine/Core/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

enum class Phase : int { Input = 0, FixedStep, Update, AfterUpdate, LateUpdate, AfterLateUpdate, EndOfFrame };
inline constexpr int kPhaseCount = 7;
const char* PhaseName(Phase phase);

// Frame timing state, as the client reads it through Time.
struct TimeState {
  double deltaTime = 0;          // scaled, clamped to maximumDeltaTime
  double unscaledDeltaTime = 0;
  double time = 0;               // scaled time since start (at the start of the frame)
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;          // scaled time of the current fixed step
  double maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1;
  int64_t frameCount = 0;        // frames started so far; 1 during the first frame
  int targetFrameRate = 30;
  bool inFixedStep = false;
};

class FrameLoop {
 public:
  explicit FrameLoop(std::shared_ptr<Clock> clock = std::make_shared<RealClock>());
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop the engine uses. One exists from the start; tests install their own.
  static FrameLoop& Current();
  // Makes `loop` current until the returned guard is destroyed.
  class Installation {
   public:
    explicit Installation(FrameLoop* loop);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

   private:
    FrameLoop* previous_;
  };

  /* TIME */
  const TimeState& Time() const { return time_; }
  TimeState& MutableTime() { return time_; }
  Clock& GetClock() { return *clock_; }
  Phase CurrentPhase() const { return phase_; }
  bool InFrame() const { return inFrame_; }

  /* HANDLERS: run at every pass of their phase until removed */
  using HandlerId = uint64_t;
  HandlerId AddHandler(Phase phase, std::function<void()> fn, int order = -100);
  void RemoveHandler(HandlerId id);

  /* POLLS: tested at each pass of their phase, from the next one on, until true */
  void Schedule(Phase phase, std::function<bool()> poll);

  /* THREADS */
  // Thread-safe: runs fn on the main thread in Input: at its start, or its end if posted during it.
  void Post(std::function<void()> fn);
  // Thread-safe: as Post, for work a task waits on (a worker's result); it also ends the
  // loop's wait for the next frame early.
  void PostAwaited(std::function<void()> fn);
  // A handle a worker thread may keep: posting through it after the loop is gone
  // drops the work instead of touching a destroyed loop.
  class PostTarget {
   public:
    void Post(std::function<void()> fn);
    void PostAwaited(std::function<void()> fn);

   private:
    friend class FrameLoop;
    std::mutex mutex;
    bool open = true;
    std::vector<std::function<void()>> queue;
    bool awaited = false;  // the queue holds awaited work
    std::condition_variable posted;
    std::function<void()> wakeWaiter;
  };

  /* WAITING BETWEEN FRAMES */
  // What the wait for the next frame watches besides the posted work; one at a time.
  class Waiter {
   public:
    virtual ~Waiter() = default;
    // Whether there is anything to watch now.
    virtual bool Watching() const = 0;
    // Waits until `deadline`, an event for the next frame (true), or a Wake (false).
    virtual bool WaitUntil(std::chrono::steady_clock::time_point deadline) = 0;
    // Thread-safe: ends a WaitUntil under way, or the next one, at once.
    virtual void Wake() = 0;
  };
  // Null removes it; the waiter must outlive its registration.
  void SetWaiter(Waiter* waiter);
  // Main thread: Run starts a frame at `when` (no sooner than its quarter-period floor)
  // rather than at the next paced one, for a wait that falls due then.
  void WakeAt(std::chrono::steady_clock::time_point when) { dueWakes_.push_back(when); }
  std::shared_ptr<PostTarget> GetPostTarget() const { return posted_; }

  /* SERVICES: one instance per type per loop, made on first use, destroyed with the loop
     (latest first) so that every test loop starts with fresh scenes, tweens and pumps. */
  template <class T>
  T& Service() {
    for (auto& e : services_) {
      if (e.key == &ServiceKey<T> && e.raw) return *static_cast<T*>(e.raw);
    }
    if (shuttingDown_) throw std::logic_error("frame loop service requested after it was destroyed");
    auto owned = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
    void* raw = owned.get();
    services_.push_back(ServiceEntry{&ServiceKey<T>, raw, std::move(owned)});
    return *static_cast<T*>(raw);
  }
  // Destroys the services now (latest first); none can be made afterwards. The app
  // calls it before the process exits, so that services shutting down still find
  // everything else alive; the destructor does it for loops that never called it.
  void ShutdownServices();
  template <class T>
  T* FindService() {
    for (auto& e : services_) {
      if (e.key == &ServiceKey<T>) return static_cast<T*>(e.raw);
    }
    return nullptr;
  }

  /* RENDERING: at most one render callback, run at the very end of EndOfFrame, after
     every handler and wait of that phase (so after the deferred destroys). Without one
     the loop is headless. Setting an empty function removes it; setting another
     replaces it. */
  void SetRenderCallback(std::function<void()> render) { render_ = std::move(render); }
  bool HasRenderCallback() const { return static_cast<bool>(render_); }

  /* RUNNING */
  void RunFrame();
  // Runs frames paced to the target frame rate until Quit() or maxFrames (0: none).
  void Run(int64_t maxFrames = 0);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  struct Handler {
    HandlerId id;
    int order;
    std::function<void()> fn;
    bool removed = false;
  };
  struct PhaseSlots {
    std::vector<std::shared_ptr<Handler>> handlers;
    std::vector<std::function<bool()>> active;
    std::vector<std::function<bool()>> incoming;
  };
  void RunPhase(Phase phase);
  void RunHandlers(PhaseSlots& slots, bool beforePolls);
  void RunPolls(PhaseSlots& slots);
  void DrainPosted();
  // Waits for `deadline`, or after `earliest` until awaited work or the waiter's event
  // comes; true when the next frame is to start early.
  bool WaitBetweenFrames(std::chrono::steady_clock::time_point earliest,
                         std::chrono::steady_clock::time_point deadline);

  template <class T>
  static inline const char ServiceKey = 0;

  std::shared_ptr<Clock> clock_;
  struct ServiceEntry {
    const void* key;
    void* raw;  // stays valid while the service's destructor runs
    std::shared_ptr<void> owner;
  };
  std::vector<ServiceEntry> services_;
  bool shuttingDown_ = false;
  TimeState time_;
  PhaseSlots phases_[kPhaseCount];
  Phase phase_ = Phase::Input;
  bool inFrame_ = false;
  bool quit_ = false;
  bool started_ = false;
  double lastFrameClock_ = 0;
  double fixedAccumulator_ = 0;
  HandlerId nextHandler_ = 1;
  std::shared_ptr<PostTarget> posted_ = std::make_shared<PostTarget>();
  Waiter* waiter_ = nullptr;
  std::vector<std::chrono::steady_clock::time_point> dueWakes_;
  std::function<void()> render_;
};

// Worker threads hand results to the main thread through this queue.
struct MainThread {
  static void Post(std::function<void()> fn) { FrameLoop::Current().Post(std::move(fn)); }
};

// Read access to the current loop's time, the way the client reads it.
struct Time {
  static double deltaTime() { return FrameLoop::Current().Time().deltaTime; }
  static double unscaledDeltaTime() { return FrameLoop::Current().Time().unscaledDeltaTime; }
  static double time() { return FrameLoop::Current().Time().time; }
  static double unscaledTime() { return FrameLoop::Current().Time().unscaledTime; }
  static double realtimeSinceStartup() { return FrameLoop::Current().GetClock().Now(); }
  static double fixedDeltaTime() { return FrameLoop::Current().Time().fixedDeltaTime; }
  static double timeScale() { return FrameLoop::Current().Time().timeScale; }
  static int64_t frameCount() { return FrameLoop::Current().Time().frameCount; }
  static int targetFrameRate() { return FrameLoop::Current().Time().targetFrameRate; }
  static void SetTimeScale(double s) { FrameLoop::Current().MutableTime().timeScale = s; }
  static void SetFixedDeltaTime(double s) { FrameLoop::Current().MutableTime().fixedDeltaTime = s; }
  static void SetTargetFrameRate(int fps) { FrameLoop::Current().MutableTime().targetFrameRate = fps; }
};

}  // namespace engine
