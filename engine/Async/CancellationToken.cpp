/*
 * Carries a one-time cancel signal from a source to its tokens through a shared state holding the
 * flag and the pending callbacks. Sources and tokens own that state; registrations, timers and
 * links refer to it weakly, so none of them keeps it alive.
 */
#include "engine/Async/CancellationToken.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"

#include <algorithm>

namespace engine {
namespace detail {
struct CancellationState {
  bool cancelled = false;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;

  void Cancel() {
    if (cancelled) return;
    // Set before the callbacks run, so a nested Cancel() returns at once and a nested Register()
    // calls its callback immediately.
    cancelled = true;
    // Moved out so that callbacks can't alter the list being walked; a Dispose() made meanwhile no
    // longer stops a callback in it.
    auto list = std::move(callbacks);
    callbacks.clear();
    for (auto& [id, cb] : list) {
      if (cb) cb();
    }
  }
};
}  // namespace detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& o) noexcept {
  if (this != &o) {
    // The old callback must be removed first, or it would stay registered with no handle to it.
    Dispose();
    state_ = std::move(o.state_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (auto s = state_.lock()) {
    auto& cbs = s->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](auto& p) { return p.first == id_; }), cbs.end());
  }
  state_.reset();
  id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException("The operation was canceled.");
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  if (state_->cancelled) {
    callback();
    return {};
  }
  uint64_t id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
CancellationTokenSource::~CancellationTokenSource() = default;

bool CancellationTokenSource::IsCancellationRequested() const { return state_ && state_->cancelled; }

void CancellationTokenSource::Cancel() {
  if (!state_) return;
  // Keep the state alive while callbacks run: one of them may destroy this source.
  auto keep = state_;
  keep->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds) {
  std::weak_ptr<detail::CancellationState> weak = state_;
  auto& loop = FrameLoop::Current();
  double due = loop.Time().time + seconds;
  int64_t startFrame = loop.Time().frameCount;
  loop.Schedule(Phase::Update, [weak, due, startFrame] {
    auto s = weak.lock();
    if (!s || s->cancelled) return true;
    auto& t = FrameLoop::Current().Time();
    // Even a zero delay waits for a later frame. Called in frame 10 at time 4.0 with 1.5 seconds,
    // it cancels from frame 11 on, once time reaches 5.5.
    if (t.frameCount > startFrame && t.time >= due) {
      s->Cancel();
      return true;
    }
    return false;
  });
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource linked;
  std::weak_ptr<detail::CancellationState> weak = linked.state_;
  for (auto& t : tokens) {
    if (t.IsCancellationRequested()) {
      linked.Cancel();
      break;
    }
    // The registration is stored because dropping it would unregister the callback at once.
    linked.links_.push_back(t.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    }));
  }
  return linked;
}

}  // namespace engine
