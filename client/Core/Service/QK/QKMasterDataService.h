#pragma once
// QKMasterDataService: the fortress game's master tables as the server sends them with
// MasterInitialGetRequest, fetched once at start-up and kept for the run. Only the
// level table is read so far (QKUserDataService's level for an experience value).
//
//   co_await hv::ServiceLocator::Get<hv::QKMasterDataService>()->GetAndCacheMasterData();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include "qk-master.pb.h"

#include <cstdint>
#include <optional>

namespace hv {

class QKMasterDataService final : public Service<QKMasterDataService> {
 public:
  // A transport failure ends the task with its error and keeps the earlier tables.
  engine::Task<void> GetAndCacheMasterData();

  const std::optional<proto::MasterInitialGetResponse>& MasterData() const { return masterData_; }
  void SetMasterData(proto::MasterInitialGetResponse data) { masterData_ = std::move(data); }

  // The highest level whose required experience `exp` reaches; 1 without a table.
  std::int32_t LevelForExp(std::int32_t exp) const;

 private:
  std::optional<proto::MasterInitialGetResponse> masterData_;
};

}  // namespace hv
