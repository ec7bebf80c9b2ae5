#pragma once
// AreaMasterDataService: downloads the current world's master files one after the
// other from its master folder (the world's `worldDir` + "/master/"), each address
// made unique by "?hoge=" and the local time, and parses them into AreaMasterData.
// Only http(s) world folders are fetched from: world information that names another
// scheme ("file:", ...) ends the call with engine::FormatException.

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/World/Area/IAreaMasterDataService.h"

#include "engine/Core/TypeName.h"

#include <array>
#include <string>
#include <string_view>

namespace hv {

class AreaMasterDataService final : public IAreaMasterDataService, public Service<AreaMasterDataService> {
 public:
  using Dependencies = engine::Deps<AppService<ILocalUnixClock>>;
  explicit AreaMasterDataService(ILocalUnixClock* clock) : clock_(clock) {}

  // In the order they are fetched.
  static constexpr std::array<std::string_view, 4> kMasterFiles = {"screen.json", "environment.json", "field.json",
                                                                   "field_option.json"};

  engine::Task<std::shared_ptr<AreaMasterData>> GetAreaMasterData(std::string areaName, bool isUseCache,
                                                                  engine::CancellationToken ct = {}) override;

  // "?hoge=" and the local time as yyyyMMddHHmmss, read from `clock`.
  static std::string RequestStamp(ILocalUnixClock& clock);

 private:
  static engine::Task<std::shared_ptr<AreaMasterData>> Fetch(std::string areaName, ILocalUnixClock* clock,
                                                             engine::CancellationToken ct);

  ILocalUnixClock* clock_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::AreaMasterDataService, "Halvern.OvraCore.AreaMasterDataService", "AreaMasterDataService")
