/*
 * Keeps each account's unit decks as one JSON object and changes single units on request. Both
 * ways in, AddToUserDetail and the update handler, take the mutex and read through StateOf, which
 * stores a sample deck the first time an account is seen. Update finds the unit, checks ownership
 * through the callback given to Register, and only then edits and stores the state.
 */
#include "devserver/api/fortress/FortressUnits.h"

#include "devserver/api/ProtoCommands.h"

#include "qk-unit.pb.h"

#include <algorithm>

namespace hv::devserver {

namespace {

constexpr std::string_view kUnitsStateKey = "units";

// The sample state of a new account. Set ids are unique across accounts, as a real
// server's rows are.
Json SampleState(std::int32_t userId) {
  // One sample deck per account, so the user id can serve as the deck id.
  const std::int32_t deckId = userId;
  auto set = [&](int index, const char* characterId, const char* weaponId) {
    // Each account gets a block of 100 ids: user 1001 has units 100101 to 100103, user 1002 starts
    // at 100201.
    Json unit = {{"deckUnitId", userId * 100 + index + 1}, {"deckId", deckId}, {"setIndex", index},
                 {"characterId", characterId}};
    // No weapon is a missing key, not an empty text; Update keeps to the same form when it takes a
    // weapon off.
    if (weaponId != nullptr) unit["weaponId"] = weaponId;
    return unit;
  };
  Json deck = {{"deckId", deckId},
               {"userId", userId},
               {"deckIndex", 0},
               {"name", "Deck 1"},
               {"isMain", true},
               {"deckUnits", Json::array({set(0, "ch_001", "wp_001"), set(1, "ch_002", "wp_002"),
                                          set(2, "ch_003", nullptr)})}};
  return {{"decks", Json::array({std::move(deck)})}};
}

}  // namespace

// An empty path stays empty; with the file name added it would name a file in the working
// directory.
FortressUnits::FortressUnits(const std::filesystem::path& dataDirectory)
    : store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "fortress-units.db") {}

void FortressUnits::Register(ApiDispatcher& api, OwnsAsset ownsAsset) {
  ownsAsset_ = std::move(ownsAsset);
  api.Handle<proto::UnitSetUpdateRequest, proto::UnitSetUpdateResponse>(
      [this](const Caller& caller, const proto::UnitSetUpdateRequest& request) {
        auto answer = Succeeded<proto::UnitSetUpdateResponse>();
        ProtoCommands::FromJson(Update(caller.userId, request), *answer.mutable_unitset());
        return answer;
      });
}

// Takes no lock itself: both callers already hold mutex_, which cannot be locked twice by one
// thread. State without "decks" counts as new and is replaced by the sample.
Json FortressUnits::StateOf(std::int32_t userId) {
  std::optional<Json> state = store_.Get(userId, kUnitsStateKey);
  if (state && state->contains("decks")) {
    return std::move(*state);
  }
  Json sample = SampleState(userId);
  store_.Put(userId, kUnitsStateKey, sample);
  return sample;
}

void FortressUnits::AddToUserDetail(std::int32_t userId, Json& detail) {
  std::lock_guard lock(mutex_);
  const Json state = StateOf(userId);
  detail["decks"] = {{"items", state["decks"]}};
}

Json FortressUnits::Update(std::int32_t userId, const proto::UnitSetUpdateRequest& request) {
  // Presence is read from the message, as the schema defines it.
  const std::int32_t setId = request.setid();
  // An absent field means "leave as it is" and must stay distinct from an empty one, which is
  // refused for a character and takes a weapon off.
  const std::optional<std::string> characterId =
      request.has_characterid() ? std::optional(request.characterid()) : std::nullopt;
  const std::optional<std::string> weaponId = request.has_weaponid() ? std::optional(request.weaponid()) : std::nullopt;
  std::lock_guard lock(mutex_);
  Json state = StateOf(userId);
  // Points into state, so edits through it are part of what is stored below.
  Json* unit = nullptr;
  for (Json& deck : state["decks"]) {
    for (Json& candidate : deck["deckUnits"]) {
      if (candidate.value("deckUnitId", 0) == setId) unit = &candidate;
    }
  }
  // Another account's set reads as unknown: ids tell nothing about other accounts.
  if (unit == nullptr) throw Refusal("no such unit set");
  // Without a callback nothing counts as owned, so naming a character or a weapon is refused.
  auto owns = [&](const char* assetType, const std::string& assetId) {
    return ownsAsset_ && ownsAsset_(userId, assetType, assetId);
  };
  if (characterId && (characterId->empty() || !owns("character", *characterId))) {
    throw Refusal("this character is not yours");
  }
  if (weaponId && !weaponId->empty() && !owns("weapon", *weaponId)) throw Refusal("this weapon is not yours");

  // Reached only after both checks have passed, so a good character sent with a refused weapon is
  // not applied on its own.
  if (characterId) (*unit)["characterId"] = *characterId;
  if (weaponId) {
    if (weaponId->empty()) unit->erase("weaponId");
    else (*unit)["weaponId"] = *weaponId;
  }
  Json updated = *unit;
  store_.Put(userId, kUnitsStateKey, state);
  return updated;
}

}  // namespace hv::devserver
