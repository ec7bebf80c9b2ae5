#include "Core/World/Area/AreaMasterDataService.h"

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Exception.h"
#include "engine/Text/DateTime.h"

#include <array>
#include <optional>
#include <vector>

namespace hv {

engine::Task<std::shared_ptr<AreaMasterData>> AreaMasterDataService::GetAreaMasterData(std::string areaName,
                                                                                       bool isUseCache,
                                                                                       engine::CancellationToken ct) {
  // The downloads come from the current world, so the kept record is tied to the world
  // information it was made for (which it holds, so no newer record shares its address)
  // as well as to the name. An area's build asks again after its import downloaded.
  if (isUseCache && kept_->master && kept_->areaName == areaName) {
    const auto world = AreaInformationService::CurrentWorldInfo();
    if (world && world->has_info() && kept_->master->worldInfo.get() == &world->info()) {
      return engine::FromResult(kept_->master);
    }
  }
  return Fetch(std::move(areaName), clock_, kept_, ct);
}

std::string AreaMasterDataService::RequestStamp(ILocalUnixClock& clock) {
  const int64_t now = clock.NowUnixMilliseconds();
  return "?hoge=" + engine::DateTime::FromUnixMilliseconds(now, engine::DateTimeKind::Local).Format("yyyyMMddHHmmss");
}

engine::Task<std::shared_ptr<AreaMasterData>> AreaMasterDataService::Fetch(std::string areaName, ILocalUnixClock* clock,
                                                                           std::shared_ptr<Kept> kept,
                                                                           engine::CancellationToken ct) {
  if (areaName.empty()) co_return nullptr;
  const AreaInformationService::Record<proto::WorldInfoResponse> world = AreaInformationService::CurrentWorldInfo();
  if (!world || !world->has_info()) co_return nullptr;
  // Shares the answer's lifetime: the record keeps the world it was made for.
  std::shared_ptr<const proto::WorldInfo> info(world, &world->info());
  if (!AreaMasterData::IsWebFolder(info->worlddir())) {
    throw engine::FormatException("The world \"" + info->worldid() +
                                  "\" has no http(s) content folder: " + info->worlddir());
  }
  const std::string masterFolder = info->worlddir() + "/master/";

  ct.ThrowIfCancellationRequested();
  // All four on the wire at once, taken in their order.
  std::vector<engine::Task<std::optional<std::string>>> downloads;
  downloads.reserve(kMasterFiles.size());
  for (size_t i = 0; i < kMasterFiles.size(); ++i) {
    // A new stamp per file: each request has an address of its own.
    std::string url = masterFolder + std::string(kMasterFiles[i]) + RequestStamp(*clock);
    downloads.push_back(NetworkServiceDownloads::DownloadJsonAsync(std::move(url), {}, -1, ct));
  }
  std::array<std::string, kMasterFiles.size()> texts;
  bool whole = true;
  for (size_t i = 0; i < kMasterFiles.size(); ++i) {
    auto& download = downloads[i];
    std::optional<std::string> text = co_await download;
    whole = whole && text.has_value();
    texts[i] = text.value_or(std::string());
  }
  ct.ThrowIfCancellationRequested();
  auto master = AreaMasterData::Create("", texts[0], texts[1], texts[2], texts[3], std::move(info));
  // A record with a part missing is not kept: a later call may have it whole.
  if (whole) {
    kept->areaName = std::move(areaName);
    kept->master = master;
  }
  co_return master;
}

}  // namespace hv
