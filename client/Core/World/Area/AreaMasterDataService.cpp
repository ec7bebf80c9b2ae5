#include "Core/World/Area/AreaMasterDataService.h"

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Exception.h"
#include "engine/Text/DateTime.h"

#include <optional>

namespace hv {

engine::Task<std::shared_ptr<AreaMasterData>> AreaMasterDataService::GetAreaMasterData(std::string areaName,
                                                                                       bool /*isUseCache*/,
                                                                                       engine::CancellationToken ct) {
  // The downloads always come from the current world, so a kept copy would have to
  // be tied to the world as well as to the name; until a caller needs the saving,
  // every call downloads anew.
  return Fetch(std::move(areaName), clock_, ct);
}

std::string AreaMasterDataService::RequestStamp(ILocalUnixClock& clock) {
  const int64_t now = clock.NowUnixMilliseconds();
  return "?hoge=" + engine::DateTime::FromUnixMilliseconds(now, engine::DateTimeKind::Local).Format("yyyyMMddHHmmss");
}

engine::Task<std::shared_ptr<AreaMasterData>> AreaMasterDataService::Fetch(std::string areaName, ILocalUnixClock* clock,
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

  std::array<std::string, kMasterFiles.size()> texts;
  for (size_t i = 0; i < kMasterFiles.size(); ++i) {
    ct.ThrowIfCancellationRequested();
    // A new stamp per file: each request has an address of its own.
    std::string url = masterFolder + std::string(kMasterFiles[i]) + RequestStamp(*clock);
    auto download = NetworkServiceDownloads::DownloadJsonAsync(std::move(url), {}, -1, ct);
    std::optional<std::string> text = co_await download;
    texts[i] = text.value_or(std::string());
  }
  ct.ThrowIfCancellationRequested();
  co_return AreaMasterData::Create("", texts[0], texts[1], texts[2], texts[3], std::move(info));
}

}  // namespace hv
