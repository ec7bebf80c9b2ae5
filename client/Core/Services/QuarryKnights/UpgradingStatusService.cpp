/*
 * Keeps a local copy of the upgrade queue and turns each entry that disappears or expires into a
 * completion event. Queues come from user details or from direct calls and are compared with the
 * held one; between them, the frame update removes entries whose end time has come. Both paths
 * change the held queue first, then set the worker pair and publish last, so a listener meets the
 * state after the completion.
 */
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/User/AreaInformationService.h"

#include <google/protobuf/timestamp.pb.h>

#include <algorithm>

namespace hv {

namespace {

// Level and end time don't count: a new queue that only moves a target's end time keeps the entry
// running.
bool SameTarget(const proto::UpgradingItem& a, const proto::UpgradingItem& b) {
  return a.targettype() == b.targettype() && a.targetid() == b.targetid();
}

}  // namespace

// Cuts off fractions of a millisecond: 2 s and 345,999,999 ns give 2345.
std::int64_t UpgradingStatusService::ToUnixMs(const google::protobuf::Timestamp& time) {
  return time.seconds() * 1000 + time.nanos() / 1'000'000;
}

void UpgradingStatusService::Construct(QKUserDataService* user) {
  user_ = user;
  AreaInformationService::OnUpdateUserInfo()
      .Subscribe([this](const AreaInformationService::Record<proto::UserDetail>& detail) {
        if (detail && detail->has_upgradingstatus()) UpdateUpgradingStatus(detail->upgradingstatus());
      })
      .AddTo(subscriptions_);
}

void UpgradingStatusService::UpdateUpgradingStatus(const proto::UpgradingStatus& status) {
  // Reported first, so that a listener reading Status() still finds the old queue.
  std::vector<proto::UpgradingItem> gone;
  for (const auto& held : status_.upgradings()) {
    const bool kept = std::any_of(status.upgradings().begin(), status.upgradings().end(),
                                  [&](const proto::UpgradingItem& next) { return SameTarget(held, next); });
    // A copy, because the entry it comes from is overwritten with the queue below.
    if (!kept) gone.push_back(held);
  }
  status_ = status;
  known_ = true;
  SetWorkers();
  for (auto& item : gone) Finish(std::move(item));
}

void UpgradingStatusService::OnUpdate() {
  if (status_.upgradings_size() == 0) return;
  // The server clock is made at start-up; without one (a tool, a test of the queue
  // alone) upgrades end only when the server's queue says so.
  auto* clock = ServiceLocator::TryGet<IUnixtimeService>();
  if (clock == nullptr) return;
  const std::int64_t now = clock->UnixtimeMsecOnServer();
  std::vector<proto::UpgradingItem> due;
  auto* items = status_.mutable_upgradings();
  for (int i = 0; i < items->size();) {
    const auto& item = items->Get(i);
    if (item.has_upgradeendat() && ToUnixMs(item.upgradeendat()) <= now) {
      due.push_back(item);
      // The next entry moves into this index, so the index advances only when nothing was removed.
      items->DeleteSubrange(i, 1);
    } else {
      ++i;
    }
  }
  if (due.empty()) return;
  SetWorkers();
  for (auto& item : due) Finish(std::move(item));
}

void UpgradingStatusService::Finish(proto::UpgradingItem item) {
  item.set_level(item.level() + 1);
  item.set_isupgrading(false);
  finished_.OnNext(item);
}

void UpgradingStatusService::SetWorkers() {
  if (!known_) return;
  // Two workers with one running upgrade give (1, 2).
  user_->SetWorker(status_.workers() - status_.upgradings_size(), status_.workers());
}

}  // namespace hv
