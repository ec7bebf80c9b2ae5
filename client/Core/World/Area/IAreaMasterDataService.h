#pragma once
// IAreaMasterDataService: the four master files of the current world ("screen.json",
// "environment.json", "field.json", "field_option.json") as one AreaMasterData record.
// BindWorldServices binds it to AreaMasterDataService; a test adds its fake here.
//
//   auto fetch = hv::ServiceLocator::Get<hv::IAreaMasterDataService>()->GetAreaMasterData(areaName, false, ct);
//   std::shared_ptr<hv::AreaMasterData> master = co_await fetch;   // null: no area or no world
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Area/AreaMasterData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class IAreaMasterDataService : public virtual IServiceBase {
 public:
  // Null at once for an empty `areaName`, and when there is no current world
  // information. A file that cannot be had (no connection, an error status) leaves its
  // part null; a file that does not parse ends the task with the reader's error.
  // `isUseCache` says that an earlier copy would do (one of the same area and world
  // information); without it the call downloads.
  virtual engine::Task<std::shared_ptr<AreaMasterData>> GetAreaMasterData(std::string areaName, bool isUseCache,
                                                                          engine::CancellationToken ct = {}) = 0;
};

}  // namespace hv
