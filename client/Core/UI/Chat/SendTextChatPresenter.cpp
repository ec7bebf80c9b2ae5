#include "Core/UI/Chat/SendTextChatPresenter.h"

#include "engine/Core/Debug.h"

#include <exception>

namespace hv {

void SendTextChatPresenter::OnStart() {
  if (auto* view = sendTextChatView_.Get()) {
    view->OnClickedSendButtonObservable()
        .Subscribe([this](const std::string& text) { SendAsync(text).Forget(); })
        .AddTo(this);
  }
}

engine::Task<void> SendTextChatPresenter::SendAsync(std::string text) {
  bool handed = false;
  std::exception_ptr error;
  try {
    if (auto* relay = wsClientTextChat_.Get()) {
      auto send = relay->SendAsync(text);
      handed = co_await send;
    }
  } catch (const engine::OperationCanceledException&) {
    // This presenter's own end: nobody is left to tell. Otherwise the channel gave up
    // on the line (the sender was disposed under it), which the user must know.
    if (DestroyToken().IsCancellationRequested()) {
      if (auto* view = sendTextChatView_.Get()) view->SetIsSendComplete(true);
      co_return;
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (auto* view = sendTextChatView_.Get()) {
    if (!handed) view->ShowSendFailed(text);
    view->SetIsSendComplete(true);
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace hv
