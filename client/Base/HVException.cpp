#include "Base/HVException.h"

#include "Base/Exceptions/DefaultHVExceptionHandler.h"
#include "Base/Exceptions/IHVExceptionFormatter.h"

#include <mutex>

namespace hv {
namespace {

struct HandlerState {
  std::mutex s_objectLock;
  std::shared_ptr<IHVExceptionHander> s_handler;
  bool isHandlerAutoDisposed = true;
};

// Never destroyed: a task failure reported while the process exits must still find a
// handler (or at least a lock) here.
HandlerState& State() {
  static HandlerState* state = [] {
    auto* s = new HandlerState();
    s->s_handler = std::make_shared<DefaultHVExceptionHandler>();
    return s;
  }();
  return *state;
}

}  // namespace

std::shared_ptr<IHVExceptionHander> HVException::Handler() {
  auto& s = State();
  std::lock_guard lock(s.s_objectLock);
  return s.s_handler;
}

void HVException::SetHandler(std::shared_ptr<IHVExceptionHander> handler) {
  auto& s = State();
  std::lock_guard lock(s.s_objectLock);
  // Installing the current handler again must not leave it disposed.
  if (s.isHandlerAutoDisposed && s.s_handler && s.s_handler != handler) s.s_handler->Dispose();
  s.s_handler = std::move(handler);
}

bool HVException::IsHandlerAutoDisposed() {
  auto& s = State();
  std::lock_guard lock(s.s_objectLock);
  return s.isHandlerAutoDisposed;
}

void HVException::SetIsHandlerAutoDisposed(bool value) {
  auto& s = State();
  std::lock_guard lock(s.s_objectLock);
  s.isHandlerAutoDisposed = value;
}

HVException::HVException() { Configure(); }

HVException::HVException(std::string message) : engine::Exception(std::move(message)) { Configure(); }

void HVException::Configure() {
  auto handler = Handler();
  if (!handler) return;
  handler->Configure(*this);
  // what() must stay valid for the exception's life, so the message form is fixed here.
  if (auto* formatter = handler->HVExceptionFormatter()) SetMessage(formatter->FormatMessage(BaseMessage()));
}

}  // namespace hv
