#pragma once
// UpgradingStatusService: the running upgrades of the user's facilities, characters and
// weapons, as the server's last upgrade queue gave them, and their completion.
//
//   auto* queue = hv::ServiceLocator::Get<hv::UpgradingStatusService>();
//   queue->OnUpgradeFinished().Subscribe([](const proto::UpgradingItem& done) { ... }).AddTo(this);
//   queue->UpdateUpgradingStatus(reply.upgradingstatus());
//
// An entry is finished when a new queue no longer holds its target, or, checked every
// frame, when its `upgradeEndAt` has passed by the server clock (IUnixtimeService, when
// there is one); it
// is then published with `level` raised by one and `isUpgrading` false, and dropped.
// Each change sets the worker pair of QKUserDataService to (workers less the running
// upgrades, workers). The queue of each user detail replaces the held one too. Main
// thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include "qk-common.pb.h"

#include <cstdint>

namespace hv {

class UpgradingStatusService final : public BehaviourService<UpgradingStatusService> {
 public:
  using Dependencies = engine::Deps<AppService<QKUserDataService>>;
  // Follows the user detail's queue from here on.
  void Construct(QKUserDataService* user);

  void UpdateUpgradingStatus(const proto::UpgradingStatus& status);
  const proto::UpgradingStatus& Status() const { return status_; }
  engine::Observable<proto::UpgradingItem> OnUpgradeFinished() const { return finished_.AsObservable(); }

  // Unix milliseconds of a queue time; 0 when absent.
  static std::int64_t ToUnixMs(const google::protobuf::Timestamp& time);

 protected:
  void OnUpdate() override;

 private:
  void Finish(proto::UpgradingItem item);
  void SetWorkers();

  QKUserDataService* user_ = nullptr;
  proto::UpgradingStatus status_;
  bool known_ = false;  // a queue has arrived: the worker pair is ours to set
  engine::Subject<proto::UpgradingItem> finished_;
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
