#pragma once
// UserAssetService: the user's held characters and weapons, by asset type and asset
// id, as the server last gave them: from each user detail (its `characters`, then its
// `weapons`), from the asset list, from the upgrade replies and from prizes; and the
// completions of the upgrade queue (the record stops upgrading at the finished level).
// Every stored or changed record is published on OnUpdateUserAsset; no record is
// removed.
//
//   auto* assets = hv::ServiceLocator::Get<hv::UserAssetService>();
//   assets->OnUpdateUserAsset().Subscribe([](const proto::UserAsset& a) { ... }).AddTo(this);
//   auto listing = assets->RequestGetUserAssetsAsync(ct);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include "qk-common.pb.h"
#include "qk-user-asset.pb.h"

#include <map>
#include <string>
#include <vector>

namespace hv {

class UserAssetService final : public Service<UserAssetService>, public IDisposable {
 public:
  using Table = std::map<std::string, std::map<std::string, proto::UserAsset>>;

  using Dependencies = engine::Deps<AppService<UpgradingStatusService>, AppService<ProtoAPIService>>;
  UserAssetService(UpgradingStatusService* upgrading, ProtoAPIService* api);

  // Stores the record under its type and id and publishes it; a record equal in every
  // field to the stored one changes nothing.
  void UpdateUserAsset(const proto::UserAsset& asset);
  // Sends UserAssetListRequest, stores each record of `assets` in order and returns
  // them; `success` is not looked at (the API client has shown its note). Errors and a
  // cancellation of `ct` or of the service's lifetime reach the caller.
  engine::Task<std::vector<proto::UserAsset>> RequestGetUserAssetsAsync(engine::CancellationToken ct = {});
  // A "character" or "weapon" prize: adds its quantity to the held record, or holds a
  // new one at level 1. Other prize types change nothing.
  void AddPrizeItem(const proto::PrizeItem& prizeItem);

  const Table& Assets() const { return assets_; }
  const proto::UserAsset* Find(const std::string& assetType, const std::string& assetId) const;
  engine::Observable<proto::UserAsset> OnUpdateUserAsset() const { return updated_.AsObservable(); }

  // Ends the requests in flight, so that none stores into a disposed service.
  void Dispose() override { lifetime_.Cancel(); }

 private:
  ProtoAPIService* api_;
  void OnUpgradeFinished(const proto::UpgradingItem& item);

  Table assets_;
  engine::Subject<proto::UserAsset> updated_;
  engine::CompositeDisposable subscriptions_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
