/*
 * Feeds two voice displays from observables, and looks the view up anew at each event because it
 * may have been destroyed. The badge subscribes first and then waits for a known role, so a change
 * during the wait is not missed. The counter draws the current count once and afterwards follows
 * the service.
 */
#include "Core/Presenters/VoiceChat/VoiceStatePresenters.h"

#include "Core/Service/VoiceChat/VoiceChatService.h"

#include "engine/Async/Waits.h"

#include <string>

namespace hv {

/* PlayerVCStatePresenter */

void PlayerVCStatePresenter::OnStart() { StartAsync().Forget(); }

engine::Task<void> PlayerVCStatePresenter::StartAsync() {
  auto user = player_ ? player_() : nullptr;
  if (!user) co_return;
  auto setup = Setup(user);
  co_await setup;
}

engine::Task<bool> PlayerVCStatePresenter::Setup(std::shared_ptr<const IReaderUserData> userData) {
  userData->OnUpdateVoiceRole()
      .Subscribe([this](VoiceRoleType role) {
        if (auto* view = playerVcStateView_.Get()) view->SetVcCanvasAlpha(role);
      })
      .AddTo(this);
  // The handler holds the user data weakly: a strong pointer, kept inside the data's own
  // observable, could keep the data alive.
  userData->OnUpdateVoiceState()
      .Subscribe([this, weak = std::weak_ptr<const IReaderUserData>(userData)](int32_t state) {
        auto data = weak.lock();
        auto* view = playerVcStateView_.Get();
        if (data && view) view->SetVoiceState(state, data->MicMode());
      })
      .AddTo(this);
  try {
    auto known = engine::WaitUntil([userData] { return userData->VoiceRole() != VoiceRoleType::None; },
                                   DestroyToken());
    co_await known;
  } catch (const engine::OperationCanceledException&) {
    // Destroying the presenter cancels the wait, and that ends as a plain false rather than an
    // exception in StartAsync.
    co_return false;
  }
  if (auto* view = playerVcStateView_.Get()) view->SetVcCanvasAlpha(userData->VoiceRole());
  co_return true;
}

/* VCRoomPresenter */

void VCRoomPresenter::OnStart() {
  auto* voice = ServiceLocator::Get<VoiceChatService>();
  if (auto* view = vcRoomView_.Get()) view->SetUserCounter(voice->ChannelMemberCount());
  voice->ChannelMemberCountProperty()
      .Subscribe([this](int32_t count) {
        if (auto* view = vcRoomView_.Get()) view->SetUserCounter(count);
      })
      .AddTo(this);
  // A role event carries no count, so the handler asks the service for the present one.
  voice->RoleProperty()
      .Subscribe([this](const std::string&) {
        if (auto* view = vcRoomView_.Get()) view->SetUserCounter(ServiceLocator::Get<VoiceChatService>()->ChannelMemberCount());
      })
      .AddTo(this);
}

}  // namespace hv
