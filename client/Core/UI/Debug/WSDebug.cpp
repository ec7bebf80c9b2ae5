/*
 * Feeds the panel's view from the channel's streams and from a repeated liveness check, all set up
 * in OnStart. Echo times are stored and then posted to the main loop as one text, while a
 * reconnect count goes straight to the view. The interval and UpdateSessionState share checking_,
 * which keeps a second read from starting while one is running.
 */
#include "Core/UI/Debug/WSDebug.h"

#include "Core/Room/Online/WSClientService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneObject.h"

#include <fmt/format.h>

namespace hv {

void WSDebug::OnStart() {
  // Taken before the echo subscriptions, because PostPingText drops the text while there is no
  // target.
  mainContext_ = engine::FrameLoop::Current().GetPostTarget();
  auto* channel = channel_;
  channel->ReconnectCountProperty().Subscribe([this](int32_t counter) { OnReconnect(counter); }).AddTo(this);
  CheckSessionState();
  channel->EchoResponseTime().Subscribe([this](int32_t echo) { SetEcho(echo); }).AddTo(this);
  channel->Echo1ResponseTime().Subscribe([this](int32_t echo1) { SetEcho1(echo1); }).AddTo(this);
  if (auto* menu = menu_) {
    menu->OnClickDisableDebugUI().Subscribe([this](engine::Unit) { SetActiveUI(); }).AddTo(this);
  }
}

void WSDebug::OnReconnect(int32_t counter) {
  if (auto* view = view_.Get()) view->SetReconnectCount(counter);
}

void WSDebug::SetEcho(int32_t echo) {
  echo_ = echo;
  PostPingText();
}

void WSDebug::SetEcho1(int32_t echo1) {
  echo1_ = echo1;
  PostPingText();
}

std::string WSDebug::BuildPingText() const { return fmt::format("{}, {}", echo_, echo1_); }

void WSDebug::PostPingText() {
  if (!mainContext_) return;
  // The Ref makes a post that runs after the component is gone do nothing. The text is built when
  // the post runs, so it shows the newest pair.
  mainContext_->Post([self = engine::Ref<WSDebug>(this)] {
    auto* debug = self.Get();
    if (!debug) return;
    if (auto* view = debug->view_.Get()) view->SetPingText(debug->BuildPingText());
  });
}

void WSDebug::SetActiveUI() { object().SetActive(!object().IsActiveSelf()); }

void WSDebug::CheckSessionState() {
  engine::Observables::Interval(checkSessionStateSpan)
      .Subscribe([this](int64_t) {
        if (checking_) return;  // the last read is still on its worker
        UpdateSessionState().Forget();
      })
      .AddTo(this);
}

engine::Task<void> WSDebug::UpdateSessionState() {
  checking_ = true;
  auto probe = channel_->LivenessProbe();
  try {
    // The worker gets a copy of the probe and not the component; the result is shown after the
    // await.
    auto read = engine::RunOnThreadPool([probe] { return probe(); }, DestroyToken());
    const bool alive = co_await read;
    checking_ = false;
    if (auto* view = view_.Get()) view->SetSessionState(alive);
  } catch (const engine::OperationCanceledException&) {
    // Destroyed meanwhile: nothing to show.
  }
}

}  // namespace hv
