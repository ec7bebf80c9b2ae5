/*
 * Holds the asset records and passes every change through UpdateUserAsset, the one place that
 * stores and publishes. User details and the asset list hand over whole records; prizes and
 * finished upgrades copy the held record, alter the copy and hand that over. Records are merged
 * one at a time, so one that a reply leaves out stays as it was.
 */
#include "Core/Services/QuarryKnights/UserAssetService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/UpgradeTargetTypeExtensions.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/User/AreaInformationService.h"

#include <google/protobuf/util/message_differencer.h>

namespace hv {

UserAssetService::UserAssetService(UpgradingStatusService* upgrading, ProtoAPIService* api) : api_(api) {
  AreaInformationService::OnUpdateUserInfo()
      .Subscribe([this](const AreaInformationService::Record<proto::UserDetail>& detail) {
        if (!detail) return;
        for (const auto& asset : detail->characters()) UpdateUserAsset(asset);
        for (const auto& asset : detail->weapons()) UpdateUserAsset(asset);
      })
      .AddTo(subscriptions_);
  upgrading->OnUpgradeFinished()
      .Subscribe([this](const proto::UpgradingItem& item) { OnUpgradeFinished(item); })
      .AddTo(subscriptions_);
}

void UserAssetService::UpdateUserAsset(const proto::UserAsset& asset) {
  // Creates the inner table when a type is first stored; Find looks up without creating one.
  auto& byId = assets_[asset.assettype()];
  auto it = byId.find(asset.assetid());
  if (it != byId.end()) {
    // This also ends the recursion when a listener stores the record it has just been given.
    if (google::protobuf::util::MessageDifferencer::Equals(it->second, asset)) return;
    it->second = asset;
  } else {
    it = byId.emplace(asset.assetid(), asset).first;
  }
  // A copy: a listener that stores into this table must not change what others hear.
  const proto::UserAsset published = it->second;
  updated_.OnNext(published);
}

engine::Task<std::vector<proto::UserAsset>> UserAssetService::RequestGetUserAssetsAsync(engine::CancellationToken ct) {
  // Held as a local, so that the check after the wait needs no access to the service.
  const engine::CancellationToken lifetime = lifetime_.Token();
  const auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime);
  auto sent = api_->RequestAsync<proto::UserAssetListResponse>(
      proto::UserAssetListRequest(), linked.Token());
  const proto::UserAssetListResponse response = co_await sent;
  // Must come before the loop below: a reply can arrive although the service was disposed
  // meanwhile, and the loop uses its table and subject.
  lifetime.ThrowIfCancellationRequested();
  std::vector<proto::UserAsset> assets(response.assets().begin(), response.assets().end());
  for (const auto& asset : assets) UpdateUserAsset(asset);
  co_return assets;
}

void UserAssetService::AddPrizeItem(const proto::PrizeItem& prizeItem) {
  const std::string& type = prizeItem.prizetype();
  if (type != "character" && type != "weapon") return;
  // Changed on a copy: UpdateUserAsset publishes only what differs from the stored record.
  proto::UserAsset asset;
  if (const proto::UserAsset* held = Find(type, prizeItem.prizeid())) {
    asset = *held;
    asset.set_quantity(asset.quantity() + prizeItem.quantity());
  } else {
    asset.set_assettype(type);
    asset.set_assetid(prizeItem.prizeid());
    asset.set_quantity(prizeItem.quantity());
    asset.set_level(1);
    asset.set_isupgrading(false);
  }
  UpdateUserAsset(asset);
}

// The pointer leads into the table. Map nodes stay in place and no record is erased, so it remains
// valid while the service lives, but later updates change what it shows; callers that edit take a
// copy.
const proto::UserAsset* UserAssetService::Find(const std::string& assetType, const std::string& assetId) const {
  auto type = assets_.find(assetType);
  if (type == assets_.end()) return nullptr;
  auto it = type->second.find(assetId);
  return it == type->second.end() ? nullptr : &it->second;
}

void UserAssetService::OnUpgradeFinished(const proto::UpgradingItem& item) {
  const proto::UserAsset* held = Find(std::string(UpgradeTargetTypeExtensions::ToAssetTypeString(item.targettype())),
                                      item.targetid());
  // A finished target that has no record here creates none.
  if (held == nullptr) return;
  proto::UserAsset asset = *held;
  asset.set_isupgrading(false);
  // The queue has already raised the level before publishing, so it is taken unchanged: an entry
  // running at level 1 arrives as 2.
  asset.set_level(item.level());
  UpdateUserAsset(asset);
}

}  // namespace hv
