#pragma once
// AvatarMasterDataService: fetches each avatar collection's master file
// ("avatar/master/<collection id>.json" on the resource storage) and the skin groups,
// and keeps them for the run. Collection loads run one after another across callers
// (a flag polled once per frame), so two requests for one collection make one
// download and share one record. A collection without a master file on the server is
// a user-uploaded avatar: it gets a fresh one-skin record at every request.
//
//   auto* masters = hv::ServiceLocator::Get<hv::AvatarMasterDataService>();
//   auto load = masters->LoadMasterDataByAddressAsync("common::skin::Skin::avatar-a", ct);
//   std::shared_ptr<hv::AvatarMasterData> master = co_await load;    // null: none
//
// None for: no resource storage yet, a cancelled wait for another load, a download
// that failed (not remembered: the next request asks again). Errors: a collection id
// that is not a safe id or an address without one (ArgumentException /
// FormatException), a master file that does not parse (FormatException), a
// cancellation during the transfer. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/AvatarMasterData.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Avatar/SkinGroupData.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hv {

class AvatarMasterDataService : public Service<AvatarMasterDataService> {
 public:
  using Dependencies = engine::Deps<AppService<Avatar::Constants>, AppService<NetworkService>>;
  AvatarMasterDataService(Avatar::Constants* constants, NetworkService* network)
      : constants_(constants), network_(network) {}

  static constexpr std::string_view kSkinGroupId = "skin_group";

  // Forgets every loaded collection and the skin groups.
  void Initialize();

  engine::Task<std::shared_ptr<AvatarMasterData>> LoadMasterDataByCollectionInfoAsync(std::string collectionId,
                                                                                        engine::CancellationToken ct);
  engine::Task<std::shared_ptr<AvatarMasterData>> LoadMasterDataByAddressAsync(std::string address,
                                                                                engine::CancellationToken ct);
  // Null when the download failed (the next call tries again).
  engine::Task<std::shared_ptr<SkinGroupData>> LoadSkinGroupDataAsync();

  bool IsLoadingMasterData() const { return isLoadingMasterData_; }

  // "avatar/master/" + id + ".json".
  static std::string GetPathByCollectionInfo(std::string_view collectionId);
  // "timestamp=" + the server clock's Unix seconds.
  static std::string GetCachePreventionParams();
  std::string GetMasterDataUrl(std::string_view path, bool isUserResource) const;

 private:
  Avatar::Constants* constants_;
  NetworkService* network_;
  engine::Task<std::shared_ptr<AvatarMasterData>> LoadMasterDataByPathAsync(std::string path, bool isUserResource,
                                                                             engine::CancellationToken ct);

  std::map<std::string, std::shared_ptr<AvatarMasterData>, std::less<>> avatarMasterDataDictionary_;
  std::shared_ptr<SkinGroupData> skinGroupDataCache_;
  bool isLoadingMasterData_ = false;
  // Bumped by Initialize, so that a load started before it does not fill the new cache.
  int generation_ = 0;
};

}  // namespace hv
