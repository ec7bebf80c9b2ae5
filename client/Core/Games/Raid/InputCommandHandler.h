#pragma once
// InputCommandHandler: the raid's attack buffer. A press is remembered for `timeSpan`
// seconds, so an attack pressed while the previous one still runs fires when the
// character can attack again within that time.
//
//   hv::InputCommandHandler buffer(0.5f);
//   buffer.AddCommand(attackStartedThisFrame, now);
//   if (buffer.GetIsActive(now)) { Attack(); buffer.ClearCommands(); }
//
// Plain value; times are engine seconds.

#include <cstddef>
#include <deque>

namespace hv {

class InputCommandHandler {
 public:
  explicit InputCommandHandler(float timeSpan) : timeSpan_(timeSpan) {}

  void AddCommand(bool isActive, double now) { commands_.push_back({isActive, now}); }
  // Forgets the commands older than the time span, then: is any remaining one active?
  bool GetIsActive(double now) {
    while (!commands_.empty() && now - commands_.front().Time > timeSpan_) commands_.pop_front();
    for (const InputCommand& c : commands_) {
      if (c.IsActive) return true;
    }
    return false;
  }
  void ClearCommands() { commands_.clear(); }
  size_t Count() const { return commands_.size(); }

 private:
  struct InputCommand {
    bool IsActive = false;
    double Time = 0;
  };
  std::deque<InputCommand> commands_;
  float timeSpan_;
};

}  // namespace hv
