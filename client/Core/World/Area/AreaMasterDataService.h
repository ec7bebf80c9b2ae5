#pragma once
// AreaMasterDataService: downloads the current world's master files one after the
// other from its master folder (the world's `worldDir` + "/master/"), each address
// made unique by "?hoge=" and the local time, and parses them into AreaMasterData.
// Only http(s) world folders are fetched from: world information that names another
// scheme ("file:", ...) ends the call with engine::FormatException. The last whole
// record is kept for a call that accepts an earlier copy, as long as it is of the same
// area and of the current world information (new world information downloads anew).

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/World/Area/IAreaMasterDataService.h"

#include "engine/Core/TypeName.h"

#include <array>
#include <memory>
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
  // The last record downloaded, shared with its fetches (which may end after the service).
  struct Kept {
    std::string areaName;
    std::shared_ptr<AreaMasterData> master;
  };

  static engine::Task<std::shared_ptr<AreaMasterData>> Fetch(std::string areaName, ILocalUnixClock* clock,
                                                             std::shared_ptr<Kept> kept, engine::CancellationToken ct);

  ILocalUnixClock* clock_;
  std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::AreaMasterDataService, "Halvern.OvraCore.AreaMasterDataService", "AreaMasterDataService")
