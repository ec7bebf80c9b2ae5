/*
 * Turns push frames from the room channel into push messages, letting through those that parse for
 * this process's own token.
 */
#include "Core/Room/Notification/DevPushService.h"

#include "Core/Services/Notification/PushFrame.h"

#include "engine/Data/Uuid.h"

namespace hv {

DevPushService::DevPushService(WSClientService* channel) : channel_(channel), token_("dev-" + engine::Uuid::NewV4()) {}

void DevPushService::Start() {
  // A second subscription would deliver each message twice.
  if (started_) return;
  started_ = true;
  channel_->OnPushObservable()
      .Subscribe([this](const std::string& text) {
        if (auto message = PushFrame::Parse(text, token_)) onMessage_.OnNext(*message);
      })
      .AddTo(subscriptions_);
}

engine::Task<std::string> DevPushService::GetTokenAsync(engine::CancellationToken) { co_return token_; }

}  // namespace hv
