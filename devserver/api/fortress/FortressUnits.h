#pragma once
// FortressUnits: each account's unit decks, behind UnitSetUpdateRequest and in the user
// detail ("decks"). A new account starts with one deck of three units (ch_001 with
// wp_001, ch_002 with wp_002, ch_003 without a weapon); what an account owns is the
// economy's (FortressEconomy), asked through `ownsAsset`.
//
// An update names one of the account's unit sets by `setId`; a present `characterId`
// must be a character the account owns, a present `weaponId` a weapon it owns or the
// empty text (no weapon). Anything else is refused with success false and a note, and
// nothing changes; on success the set is stored and the next user detail shows it.
//
//   FortressUnits units(dataDir);                          // "<data dir>/fortress-units.db"
//   units.Register(api, accountOfToken, [&](auto user, auto& type, auto& id) { return economy.Owns(user, type, id); });
//   accounts.AddUserDetailPart([&](std::int32_t user, Json& detail) { units.AddToUserDetail(user, detail); });
//
// State lives in SQLite (FortressStateStore) and survives a restart. Requests are parsed
// strictly first. Thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/storage/FortressStateStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace proto {
class UnitSetUpdateRequest;
}

namespace hv::devserver {

class FortressUnits {
 public:

  // An empty path keeps the state in memory.
  explicit FortressUnits(const std::filesystem::path& dataDirectory);

  using OwnsAsset =
      std::function<bool(std::int32_t userId, const std::string& assetType, const std::string& assetId)>;

  // `ownsAsset` is called with this part's lock held; it must not call back into it.
  void Register(ApiDispatcher& api, OwnsAsset ownsAsset);
  // Sets "decks" of a UserDetail in its JSON form.
  void AddToUserDetail(std::int32_t userId, Json& detail);

 private:
  // The set as updated, as a UnitSet in its JSON names; Refusal when it is not the
  // caller's or names what the caller does not hold.
  Json Update(std::int32_t userId, const proto::UnitSetUpdateRequest& request);
  // The account's state, seeded with the sample deck and assets the first time.
  Json StateOf(std::int32_t userId);

  std::mutex mutex_;
  FortressStateStore store_;
  OwnsAsset ownsAsset_;
};

}  // namespace hv::devserver
