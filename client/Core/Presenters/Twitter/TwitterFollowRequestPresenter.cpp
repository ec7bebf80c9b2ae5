/*
 * Turns a socket record into a dialog in three stages: check that the Twitter service exists,
 * decode the record, then load and open the dialog in a forgotten task. The first two stages stop
 * with a warning when they fail.
 */
#include "Core/Presenters/Twitter/TwitterFollowRequestPresenter.h"

#include "Core/Data/Player/PlayerRecords.h"
#include "Core/Data/Socket/WSSyncData.h"
#include "Core/Views/Dialogs/TwitterFollowRequestDialog.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/Ref.h"

namespace hv {

void TwitterFollowRequestPresenter::Construct(WSClientReceiver* wsClientReceiver) {
  wsClientReceiver
      ->Subscribe(WSDataType::Twitter_Follow_Request,
                  [this](const WSSyncDataWithRawData& record) { OnFollowRequest(record); })
      .AddTo(this);
}

void TwitterFollowRequestPresenter::OnFollowRequest(const WSSyncDataWithRawData& record) {
  try {
    // The returned service is not used; the lookup matters only because it throws when nothing is
    // registered.
    ServiceLocator::Get<ITwitterService>();
  } catch (const engine::InvalidOperationException&) {
    // This build has no Twitter integration: the dialog could show nothing.
    engine::Debug::LogWarning("follow request: no Twitter integration; ignored");
    return;
  }
  SyncTwitterFollowRequestData data;
  try {
    data = WSSyncData<SyncTwitterFollowRequestData>::ConvertTo(record.GetRawData());
  } catch (const std::exception&) {
    engine::Debug::LogWarning("follow request: a record that does not read ({} bytes); ignored",
                              record.GetRawData().size());
    return;
  }
  // The id is moved into the coroutine's own parameter, as data ends with this function while the
  // load goes on.
  OpenAsync(std::move(data.twitterId)).Forget();
}

engine::Task<void> TwitterFollowRequestPresenter::OpenAsync(std::string twitterId) {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<TwitterFollowRequestDialog>(nullptr, DestroyToken());
  TwitterFollowRequestDialog* dialog = co_await loading;
  // None: a follow dialog is open or loading already.
  if (dialog == nullptr) co_return;
  // Opening suspends, and the dialog may be destroyed meanwhile; the Ref lets the error path below
  // notice that.
  engine::Ref<TwitterFollowRequestDialog> opened(dialog);
  try {
    auto opening = dialog->OpenDialog(std::move(twitterId));
    co_await opening;
  } catch (const engine::OperationCanceledException&) {
    // Cancellation passes through without the DestroySelf that other failures get.
    throw;
  } catch (...) {
    // A dialog that never showed would count as open and refuse every later request.
    if (auto* d = opened.Get()) d->DestroySelf();
    throw;
  }
}

}  // namespace hv
