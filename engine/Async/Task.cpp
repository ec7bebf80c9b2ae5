/*
 * Reports task exceptions to the log and to subscribed handlers, which share one process-wide
 * record created on first use. Publishing logs first, then calls the handlers in subscription
 * order.
 */
#include "engine/Async/Task.h"

#include "engine/Core/Debug.h"

#include <map>

namespace engine {
namespace {
struct Subscribers {
  std::map<int, UnobservedExceptions::Handler> handlers;  // ids grow: map order is subscription order
  int next = 1;
  engine::LogLevel logLevel = engine::LogLevel::Error;
};
Subscribers& subscribers() {
  static Subscribers s;
  return s;
}
}  // namespace

int UnobservedExceptions::Subscribe(Handler handler) {
  auto& s = subscribers();
  int id = s.next++;
  s.handlers.emplace(id, std::move(handler));
  return id;
}

void UnobservedExceptions::Unsubscribe(int id) { subscribers().handlers.erase(id); }

void UnobservedExceptions::SetLogLevel(engine::LogLevel level) { subscribers().logLevel = level; }
engine::LogLevel UnobservedExceptions::CurrentLogLevel() { return subscribers().logLevel; }

void UnobservedExceptions::Publish(const std::exception_ptr& error) {
  // Cancellation counts as a normal ending and reaches neither the log nor the handlers.
  if (!error || IsCancellation(error)) return;
  auto& s = subscribers();
  auto level = s.logLevel;
  // Off silences only the log; handlers are still called.
  if (level != engine::LogLevel::Off) {
    Debug::Write(level, "unobserved task exception: " + DescribeException(error));
  }
  // Copy: a handler may unsubscribe itself.
  auto handlers = s.handlers;
  for (auto& [id, h] : handlers) {
    try {
      h(error);
    } catch (...) {
      // Caught per handler, so one that throws does not keep later ones from running.
      Debug::LogError("exception in an unobserved-exception handler: {}", DescribeException(std::current_exception()));
    }
  }
}

}  // namespace engine
