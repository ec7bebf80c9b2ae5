#pragma once
// ShopLineupService: the avatar shop's requests. GetLineupAsync fetches the catalogue
// from the game server, PurchaseAsync buys one item of it for gems; both return the
// response as the server gave it (the API client has shown the note of a refusal);
// transport and parse failures reach the caller as exceptions.
//
//   ShopLineupService* shop = lineup;   // handed in as hv::AppService<hv::ShopLineupService>
//   auto fetching = shop->GetLineupAsync(ct);
//   proto::ShopLineupResponse answer = co_await fetching;
//   std::vector<hv::ShopLineupGroup> groups = hv::ShopLineupRecords::ToLineupGroups(answer);
//
// Main thread only; calls may overlap.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/Store/AppStore.h"
#include "Core/Shops/Shop/ShopItemData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-shop-avatar.pb.h"

#include <string>
#include <vector>

namespace hv {

class ShopLineupService final : public Service<ShopLineupService> {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>, AppService<IAppStore>>;
  explicit ShopLineupService(ProtoAPIService* api, IAppStore* store = nullptr) : api_(api), store_(store) {}

  engine::Task<proto::ShopLineupResponse> GetLineupAsync(engine::CancellationToken ct = {});
  engine::Task<proto::ShopItemPurchaseResponse> PurchaseAsync(std::string itemId, engine::CancellationToken ct = {});
  // A paid gem pack: paid at the app store first, then redeemed at the game server with
  // the store's receipt. A refusal of the store answers `success` false with its note.
  engine::Task<proto::ShopItemPurchaseResponse> PurchasePackAsync(std::string itemId, engine::CancellationToken ct = {});

 private:
  ProtoAPIService* api_;
  IAppStore* store_;
};

}  // namespace hv
