#pragma once
// Cancellation: a source that can be cancelled once, and tokens that observe it.
// Every long wait takes a token, usually its owner's DestroyToken(); a cancelled
// wait ends with OperationCanceledException.
//
//   engine::CancellationTokenSource cts;
//   auto reg = cts.Token().Register([] { ... });   // runs once, at Cancel()
//   auto delay = engine::Delay(1000, cts.Token());
//   co_await delay;
//   cts.Cancel();                                  // (elsewhere) the Delay throws at once
//
// A default token can never be cancelled. Callbacks run synchronously inside
// Cancel(), in registration order; one registered after cancellation runs at once.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancellationState;
}

// Ends a callback registration when destroyed or Dispose()d.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> s, uint64_t id) : state_(std::move(s)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& o) noexcept { *this = std::move(o); }
  CancellationRegistration& operator=(CancellationRegistration&& o) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  std::weak_ptr<detail::CancellationState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Throws OperationCanceledException when cancelled.
  void ThrowIfCancellationRequested() const;
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

  bool operator==(const CancellationToken& o) const { return state_ == o.state_; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  ~CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const;
  void Cancel();
  // Cancels after the given scaled seconds of the frame loop's time.
  void CancelAfter(double seconds);
  void CancelAfterSeconds(double seconds) { CancelAfter(seconds); }

  // A source that is cancelled when any of the given tokens is, or by itself.
  static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);
  static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>{a, b});
  }

 private:
  std::shared_ptr<detail::CancellationState> state_;
  std::vector<CancellationRegistration> links_;
};

}  // namespace engine
