#include "devserver/api/accounts/GameAccounts.h"

#include "devserver/api/fortress/FortressMaster.h"
#include "devserver/api/ProtoCommands.h"
#include "devserver/storage/UploadStore.h"
#include "devserver/api/fortress/UserLevel.h"
#include "engine/Core/Debug.h"
#include "engine/Text/Unicode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <stdexcept>

namespace hv::devserver {

namespace {

constexpr auto kCodeLifetime = std::chrono::minutes(10);
constexpr std::size_t kMaxUserNameUnits = 16;
// A self-introduction of a few lines and a place name, counted as the client counts.
constexpr std::size_t kMaxBioUnits = 200;
constexpr std::size_t kMaxLocationUnits = 40;
// A code others type to find a user: ASCII letters, digits, '_' and '-'.
constexpr std::size_t kMaxUserCodeLength = 20;

bool IsUserCode(const std::string& code) {
  if (code.empty() || code.size() > kMaxUserCodeLength) return false;
  return std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::string RandomHex(int bytes) {
  std::random_device random;
  std::string out;
  char buffer[3];
  for (int i = 0; i < bytes; ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned>(random() & 0xFF));
    out += buffer;
  }
  return out;
}

std::string RandomDigits(int count) {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + digit(random));
  return out;
}

std::string NowRfc3339() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The first bytes of a digest, as the key of the token index.
std::uint64_t DigestPrefix(const TokenDigest& digest) {
  std::uint64_t prefix = 0;
  std::memcpy(&prefix, digest.data(), sizeof prefix);
  return prefix;
}

// Compares the whole code whatever its first wrong digit.
bool SameCode(const std::string& expected, const std::string& given) {
  if (expected.size() != given.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

Json Failure(std::string note) { return Json{{"success", false}, {"note", std::move(note)}}; }
Json Success() { return Json{{"success", true}, {"note", ""}}; }

// The address slot (1 or 2) an e-mail command names, or 0 for any other value.
int AddressSlot(const Json& data) {
  const int slot = data.value("slot", 0);
  return slot == 1 || slot == 2 ? slot : 0;
}

struct SampleWorld {
  const char* id;
  const char* nameKey;
  // The custom games' rule: a world whose rules name "raid-battle" gets the custom
  // games of its area (the lobby games by the area's name).
  bool customGames = false;
  // A kunai stage: the world's rules name "game-kunai" with the range's rule.
  bool kunaiStage = false;
};
constexpr SampleWorld kWorlds[] = {{"novim-skyland", "WORLD_NAME_NOVIM_SKYLAND"},
                                   {"novim-skyland-tutorial", "WORLD_NAME_NOVIM_SKYLAND_TUTORIAL"},
                                   {"novim-bomb", "WORLD_NAME_NOVIM_BOMB", true},
                                   {"novim-run", "WORLD_NAME_NOVIM_RUN", true},
                                   {"novim-sheep", "WORLD_NAME_NOVIM_SHEEP", true},
                                   {"novim-kunai", "WORLD_NAME_NOVIM_KUNAI", false, true},
                                   {"novim-raid", "WORLD_NAME_NOVIM_RAID", true},
                                   {"novim-craft", "WORLD_NAME_NOVIM_CRAFT", true},
                                   {"novim-media", "WORLD_NAME_NOVIM_MEDIA"}};

}  // namespace

GameAccounts::GameAccounts(const std::filesystem::path& dataDirectory)
    : store_(std::make_unique<AccountStore>(dataDirectory.empty() ? dataDirectory : dataDirectory / "accounts.db")) {
  if (!dataDirectory.empty()) ImportJson(dataDirectory / "accounts.json");
  Load();
}

GameAccounts::~GameAccounts() = default;

/* COMMANDS */

// The one list of the commands served here: Register registers each name and hands
// its requests to the handler beside it.
const GameAccounts::Command GameAccounts::kCommands[] = {
    {"MasterInitialGetRequest", &GameAccounts::MasterInitialGet, nullptr},
    {"UserGetRequest", &GameAccounts::UserGet, nullptr},
    {"UserSignupRequest", &GameAccounts::UserSignup, nullptr},
    {"UserProfileGetRequest", nullptr, &GameAccounts::ProfileGet},
    {"UserProfileUpdateRequest", nullptr, &GameAccounts::ProfileUpdate},
    {"UserProfileImageUploadRequest", nullptr, &GameAccounts::ProfileImageUpload},
    {"UserProfileImageGetRequest", nullptr, &GameAccounts::ProfileImageGet},
    {"UserPublicProfileGetRequest", nullptr, &GameAccounts::PublicProfileGet},
    {"UserCodeChangeRequest", nullptr, &GameAccounts::UserCodeChange},
    {"UserAccountEmailConnectRequest", nullptr, &GameAccounts::EmailConnect},
    {"UserAccountEmailDisconnectRequest", nullptr, &GameAccounts::EmailDisconnect},
    {"UserLoginByEmailReserveRequest", &GameAccounts::LoginByEmailReserve, nullptr},
    {"UserLoginByEmailConfirmRequest", &GameAccounts::LoginByEmailConfirm, nullptr},
    {"WorldInfoRequest", &GameAccounts::WorldInfo, nullptr},
    {"WorldListRequest", &GameAccounts::WorldList, nullptr},
};

void GameAccounts::Register(ApiDispatcher& api, Addresses addresses) {
  addresses_ = std::move(addresses);
  // The accounts issue the tokens, so the router's one check of a caller asks them.
  api.SetAccountOfToken([this](std::string_view token) { return UserIdForToken(token); });
  for (const Command& command : kCommands) {
    api.RegisterForCaller(command.name,
                          [this, &command](const Caller& caller, const Json& data) { return Handle(command, caller, data); });
  }
  for (const char* name : {"UserLoginByEmailReserveRequest", "UserLoginByEmailConfirmRequest"}) {
    std::vector<RateLimit> limits;
    limits.push_back({.count = kLoginRequestsPerMinute,
                      .window = std::chrono::minutes(1),
                      .per = [](const Json& data, const std::string&) -> std::optional<std::string> {
                        auto email = data.find("email");
                        return email != data.end() && email->is_string() ? email->get<std::string>() : std::string();
                      }});
    limits.push_back({.count = kLoginRequestsPerClientPerMinute,
                      .window = std::chrono::minutes(1),
                      .per = [](const Json&, const std::string& client) -> std::optional<std::string> {
                        if (ApiDispatcher::IsLoopback(client)) return std::nullopt;
                        return client;
                      }});
    api.LimitRate(name, std::move(limits));
  }
}

std::optional<std::string> GameAccounts::LatestLoginCode(const std::string& email) const {
  std::lock_guard lock(mutex_);
  auto it = codes_.find(email);
  if (it == codes_.end() || it->second.expires < std::chrono::steady_clock::now()) return std::nullopt;
  return it->second.code;
}

std::size_t GameAccounts::UserCount() const {
  std::lock_guard lock(mutex_);
  return accounts_.size();
}

std::optional<std::int32_t> GameAccounts::UserIdForToken(std::string_view token) {
  std::lock_guard lock(mutex_);
  const Account* account = FindByToken(token);
  return account != nullptr ? std::optional(account->userId) : std::nullopt;
}

void GameAccounts::AddUserDetailPart(UserDetailPart part) {
  std::lock_guard lock(mutex_);
  detailParts_.push_back(std::move(part));
}

void GameAccounts::AddWorldInfoPart(WorldInfoPart part) {
  std::lock_guard lock(mutex_);
  worldInfoParts_.push_back(std::move(part));
}

void GameAccounts::MarkTutorialCompleted(std::int32_t userId, const std::string& tutorialId) {
  std::lock_guard lock(mutex_);
  Account* account = FindByUserId(userId);
  if (account == nullptr) return;
  auto& ids = account->completedTutorialIds;
  if (std::find(ids.begin(), ids.end(), tutorialId) != ids.end()) return;
  ids.push_back(tutorialId);
  Save(*account);
}

std::optional<std::string> GameAccounts::ProfileIconUploadOf(std::int32_t userId) {
  std::lock_guard lock(mutex_);
  const Account* account = FindByUserId(userId);
  if (account == nullptr || account->profileImageUrl.empty()) return std::nullopt;
  // Only icons this server stored: its own upload addresses.
  const std::string_view url = account->profileImageUrl;
  const std::size_t at = url.find(UploadStore::kPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(url.substr(at));
}

std::int32_t GameAccounts::ExpOf(std::int32_t userId) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(userId);
  return it == accounts_.end() ? 0 : it->second.exp;
}

std::optional<std::string> GameAccounts::UserNameOf(std::int32_t userId) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(userId);
  if (it == accounts_.end()) return std::nullopt;
  return it->second.userName;
}

Json GameAccounts::Handle(const Command& command, const Caller& caller, const Json& data) {
  std::lock_guard lock(mutex_);
  callerId_ = caller.userId;
  if (command.handle != nullptr) return (this->*command.handle)(data);
  // The others act for the signed-in account of the header's token.
  Account* account = FindCaller();
  if (account == nullptr) return Failure("not signed in");
  return (this->*command.handleForAccount)(*account, data);
}

Json GameAccounts::MasterInitialGet(const Json&) { return fortress::MasterInitialGetAnswer(); }

Json GameAccounts::UserGet(const Json& data) { return GetOrSignUp(data, false); }
Json GameAccounts::UserSignup(const Json& data) { return GetOrSignUp(data, true); }

Json GameAccounts::GetOrSignUp(const Json& data, bool signUp) {
  Account& account = AccountFor(true);
  account.deviceUuid = data.value("uuid", "");
  account.lang = data.value("lang", "");
  account.region = data.value("region", "");
  if (signUp) {
    std::string name = data.value("userName", "");
    if (name.empty()) return Failure("a user name is required");
    if (engine::Unicode::Utf16Length(name) > kMaxUserNameUnits) return Failure("the user name is too long");
    account.userName = name;
    account.birthYear = data.value("birthYear", 0);
    account.birthMonth = data.value("birthMonth", 0);
    account.status = 1;
  }
  Save(account);
  Json answer = Success();
  answer["systemInfo"] = SystemInfo();
  answer["userStatus"] = account.status;
  answer["userDetail"] = UserDetail(account);
  return answer;
}

Json GameAccounts::WorldInfo(const Json& data) {
  const std::string worldId = data.value("worldId", "");
  for (const SampleWorld& world : kWorlds) {
    if (worldId != world.id) continue;
    Json answer = Success();
    answer["systemInfo"] = SystemInfo();
    // The world folder is a full address of the served content, as a content server's is.
    const std::string worldDir = addresses_.baseUrl() + "/content/worlds/" + world.id;
    answer["info"] = {{"worldId", world.id},
                      {"worldName", world.nameKey},
                      {"worldDir", worldDir},
                      {"keyvisual", worldDir + "/images/keyvisual.png"},
                      {"worldType", "public"}};
    // Players are replayed in real time (no delay), which runs a record on by its
    // velocity for 200 ms and then stands it at that record: records must come well
    // within that, or a walking player is seen to jump back between them.
    answer["socket"] = {{"ws", addresses_.webSocketUrl()},
                        {"room", world.id},
                        {"actionType", "bmsg"},
                        {"sendIntervalMsec", 100},
                        {"playerDelayMsec", 0}};
    // Voice chat in the world's own channel, through this server's voice presence:
    // every player in the audience, who opens the mic at will (a host's mic is the
    // operators' to open), and no fading of voices by distance (no audio is carried).
    answer["voice"] = {{"channelName", world.id}, {"role", "audience"}, {"sdk", "vivox"},
                       {"isSpatial", false},      {"audibleDistance", 0}};
    // Without a display distance the client draws no other player at all.
    answer["areaOptions"] = {
        {"capacity", 50}, {"nameboardLimit", 20}, {"avatarLimit", 30}, {"avatarDisplayDistance", 100}};
    if (world.customGames) {
      answer["customRules"] = Json::array({{{"type", "game"}, {"data", {{"gameId", "raid-battle"}}}}});
    }
    if (world.kunaiStage) {
      // Three waves a game from the range's three stages, in the day's order.
      answer["customRules"] = Json::array({{{"type", "game"},
                                            {"data",
                                             {{"gameId", "game-kunai"},
                                              {"isStageRandom", true},
                                              {"intervalSec", 30},
                                              {"stagePoolCount", 3},
                                              {"stageWaveCount", 3},
                                              {"bulletShootDistance", 35}}}}});
    }
    if (const Account* owner = FindCaller()) {
      for (const WorldInfoPart& part : worldInfoParts_) part(owner->userId, answer);
    }
    return answer;
  }
  return Failure("unknown world");
}

// The same world records as WorldInfoRequest's "info", in the table's order.
Json GameAccounts::WorldInfoJson(const std::string& worldId, const std::string& nameKey) const {
  const std::string worldDir = addresses_.baseUrl() + "/content/worlds/" + worldId;
  return {{"worldId", worldId},
          {"worldName", nameKey},
          {"worldDir", worldDir},
          {"keyvisual", worldDir + "/images/keyvisual.png"},
          {"worldType", "public"}};
}

Json GameAccounts::WorldList(const Json&) {
  Json worlds = Json::array();
  for (const SampleWorld& world : kWorlds) worlds.push_back(WorldInfoJson(world.id, world.nameKey));
  Json answer = Success();
  answer["worlds"] = std::move(worlds);
  return answer;
}

Json GameAccounts::LoginByEmailReserve(const Json& data) {
  const std::string email = data.value("email", "");
  // An address belongs to the account that verified it; until then to each account that
  // linked it, and the code is for the asking account (verifying from its profile) or,
  // signed out, for the one account that holds it.
  Account* owner = FindVerifiedByEmail(email);
  if (owner == nullptr) {
    Account* asking = FindCaller();
    if (asking != nullptr && HoldsEmail(*asking, email)) owner = asking;
  }
  if (owner == nullptr) owner = FindOnlyHolderOfEmail(email);
  if (owner == nullptr) return Failure("this address is not linked to an account");
  std::string code = RandomDigits(6);
  codes_[email] = {code, std::chrono::steady_clock::now() + kCodeLifetime, owner->userId};
  // The development server has no mail: the code goes to its own log.
  engine::Debug::Log("devserver: login code for {}: {}", email, code);
  return Success();
}

Json GameAccounts::LoginByEmailConfirm(const Json& data) {
  const std::string email = data.value("email", "");
  const std::string given = data.value("code", "");
  // Guesses are counted for the address guessed at, whoever guesses: a cap for the
  // whole server would let one user lock every other out.
  const auto now = std::chrono::steady_clock::now();
  if (wrongCodes_.size() > 1024) {
    std::erase_if(wrongCodes_, [&](const auto& entry) {
      return entry.second.empty() || now - entry.second.back() >= std::chrono::hours(1);
    });
  }
  std::size_t wrongHere = 0;
  if (auto wrong = wrongCodes_.find(email); wrong != wrongCodes_.end()) {
    while (!wrong->second.empty() && now - wrong->second.front() >= std::chrono::hours(1)) wrong->second.pop_front();
    wrongHere = wrong->second.size();
    if (wrongHere == 0) wrongCodes_.erase(wrong);
  }
  if (wrongHere >= kWrongCodesPerAddressPerHour) {
    engine::Debug::Log("devserver: login code confirmation for {} refused: too many wrong codes", email);
    return Failure("too many wrong codes: try again later");
  }
  auto it = codes_.find(email);
  Account* owner = it == codes_.end() ? nullptr : FindByUserId(it->second.userId);
  if (owner != nullptr && !HoldsEmail(*owner, email)) owner = nullptr;  // unlinked since
  if (it == codes_.end() || owner == nullptr || it->second.expires < std::chrono::steady_clock::now()) {
    return Failure("the code is wrong or has expired");
  }
  if (!SameCode(it->second.code, given)) {
    wrongCodes_[email].push_back(now);
    // Guesses against one code are few: then it is burnt, and each new code is logged
    // (or, for real, mailed) to the owner.
    if (++it->second.wrongAttempts < kWrongCodesPerCode) return Failure("the code is wrong or has expired");
    codes_.erase(it);
    engine::Debug::Log("devserver: login code for {} burnt after {} wrong codes", email, kWrongCodesPerCode);
    return Failure("too many wrong codes: request a new code");
  }
  codes_.erase(it);
  for (EmailSlot& slot : owner->emails) {
    if (slot.email == email) slot.isAuthorized = true;
  }
  // Verified, the address is this account's alone: other accounts' unverified claims go.
  for (auto& [userId, other] : accounts_) {
    if (userId == owner->userId || !HoldsEmail(other, email)) continue;
    for (EmailSlot& slot : other.emails) {
      if (slot.email == email) slot = EmailSlot{};
    }
    Save(other);
  }
  if (data.contains("deviceId")) owner->deviceUuid = data.value("deviceId", "");
  Save(*owner);
  const std::string token = owner->token.empty() ? IssueToken(*owner) : owner->token;
  Json answer = Success();
  answer["note"] = "verified";
  answer["credential"] = {{"uuid", owner->deviceUuid}, {"atoken", token}};
  answer["userName"] = owner->userName;
  answer["connected"] = Connected(*owner);
  answer["isAuthorized"] = true;
  return answer;
}

Json GameAccounts::ProfileGet(Account& account, const Json&) {
  Json answer = Success();
  answer["userInfo"] = UserInfo(account);
  answer["connected"] = Connected(account);
  return answer;
}

Json GameAccounts::ProfileUpdate(Account& account, const Json& data) {
  // Every field is checked before any is taken: a refused update changes nothing.
  const std::string bio = data.value("bio", "");
  const std::string location = data.value("location", "");
  if (engine::Unicode::Utf16Length(bio) > kMaxBioUnits) return Failure("the profile text is too long");
  if (engine::Unicode::Utf16Length(location) > kMaxLocationUnits) return Failure("the location is too long");
  if (data.contains("userName")) {
    std::string name = data.value("userName", "");
    if (name.empty()) return Failure("a user name is required");
    // As the client counts: UTF-16 units.
    if (engine::Unicode::Utf16Length(name) > kMaxUserNameUnits) return Failure("the user name is too long");
    account.userName = name;
  }
  if (data.contains("bio")) account.bio = bio;
  if (data.contains("location")) account.location = location;
  if (data.contains("lang")) account.lang = data.value("lang", "");
  if (data.contains("region")) account.region = data.value("region", "");
  Save(account);
  Json answer = Success();
  answer["userInfo"] = UserInfo(account);
  return answer;
}

Json GameAccounts::ProfileImageUpload(Account& account, const Json&) {
  // One pending address per account: a new request takes the earlier one back.
  if (!account.pendingUploadAddress.empty() && addresses_.revokeUpload) addresses_.revokeUpload(account.pendingUploadAddress);
  account.pendingUploadAddress = addresses_.createUploadAddress();  // in memory: it is good for this run only
  Json answer = Success();
  answer["uploadUrl"] = addresses_.baseUrl() + account.pendingUploadAddress;
  return answer;
}

Json GameAccounts::ProfileImageGet(Account& account, const Json&) {
  // The icon changes only once its file has arrived; until then the old one stays.
  if (!account.pendingUploadAddress.empty() &&
      (!addresses_.sealUpload || addresses_.sealUpload(account.pendingUploadAddress))) {
    account.profileImageUrl = addresses_.baseUrl() + account.pendingUploadAddress;
    account.pendingUploadAddress.clear();
    Save(account);
  }
  Json answer = Success();
  answer["profileImageUrl"] = account.profileImageUrl;
  answer["profileImageOriginalUrl"] = account.profileImageUrl;
  return answer;
}

Json GameAccounts::PublicProfileGet(Account&, const Json& data) {
  Account* target = FindByUserId(data.value("targetUserId", 0));
  if (target == nullptr) return Failure("no such user");
  Json info = UserInfo(*target);
  for (const char* privateField : {"birthYear", "birthMonth"}) info.erase(privateField);
  Json answer = Success();
  answer["userInfo"] = info;
  answer["userInfoDetail"] = {{"twitter", ""}, {"isFriend", false}};
  return answer;
}

Json GameAccounts::UserCodeChange(Account& account, const Json& data) {
  const std::string code = data.value("newUserCode", "");
  if (code.empty()) return Failure("a user code is required");
  if (!IsUserCode(code)) return Failure("a user code is 1 to 20 letters, digits, '_' or '-'");
  for (const auto& [userId, other] : accounts_) {
    if (userId != account.userId && other.userCode == code) return Failure("this user code is taken");
  }
  account.userCode = code;
  Save(account);
  Json answer = Success();
  answer["userCode"] = code;
  return answer;
}

Json GameAccounts::EmailConnect(Account& account, const Json& data) {
  const int slot = AddressSlot(data);
  if (slot == 0) return Failure("no such address slot");
  EmailSlot& target = account.emails[slot - 1];
  const std::string email = data.value("email", "");
  // The profile dialog links both slots at each verification, an empty one included:
  // that links nothing and leaves the slot as it is.
  if (email.empty()) {
    Json answer = Success();
    answer["slot"] = slot;
    answer["isAuthorized"] = target.isAuthorized;
    return answer;
  }
  if (email.find('@') == std::string::npos) return Failure("not an e-mail address");
  // Only a verified address belongs to an account: a claim nobody verified blocks no one.
  Account* other = FindVerifiedByEmail(email);
  if (other != nullptr && other->userId != account.userId) return Failure("this address belongs to another account");
  if (target.email != email) target = {email, false};
  Save(account);
  Json answer = Success();
  answer["slot"] = slot;
  answer["isAuthorized"] = target.isAuthorized;
  return answer;
}

Json GameAccounts::EmailDisconnect(Account& account, const Json& data) {
  const int slot = AddressSlot(data);
  if (slot == 0) return Failure("no such address slot");
  account.emails[slot - 1] = {};
  Save(account);
  return Success();
}

GameAccounts::Account* GameAccounts::FindCaller() { return callerId_ != 0 ? FindByUserId(callerId_) : nullptr; }

GameAccounts::Account* GameAccounts::FindByToken(std::string_view token) {
  if (token.empty()) return nullptr;
  // Found by the first bytes of the digest, confirmed on all of it in constant time: the
  // time taken says nothing about how close a guess came.
  const TokenDigest digest = TokenDigestOf(token);
  auto [first, last] = tokens_.equal_range(DigestPrefix(digest));
  for (auto it = first; it != last; ++it) {
    if (!SameDigest(it->second.digest, digest)) continue;
    auto account = accounts_.find(it->second.userId);
    if (account == accounts_.end()) return nullptr;
    account->second.token = std::string(token);
    return &account->second;
  }
  return nullptr;
}

const std::string& GameAccounts::IssueToken(Account& account) {
  account.token = RandomHex(16);
  const TokenDigest digest = TokenDigestOf(account.token);
  tokens_.emplace(DigestPrefix(digest), TokenEntry{digest, account.userId});
  store_->AddToken(digest, account.userId);
  return account.token;
}

GameAccounts::Account& GameAccounts::AccountFor(bool create) {
  if (Account* found = FindCaller()) return *found;
  if (!create) throw std::runtime_error("not signed in");
  return CreateAccount();
}

GameAccounts::Account& GameAccounts::CreateAccount() {
  Account fresh;
  fresh.userId = nextUserId_++;
  fresh.userCode = "U" + std::to_string(fresh.userId);
  Account& account = accounts_.emplace(fresh.userId, std::move(fresh)).first->second;
  Save(account);
  IssueToken(account);
  return account;
}

GameAccounts::Account* GameAccounts::FindVerifiedByEmail(const std::string& email) {
  if (email.empty()) return nullptr;
  for (auto& [userId, account] : accounts_) {
    for (const EmailSlot& slot : account.emails) {
      if (slot.email == email && slot.isAuthorized) return &account;
    }
  }
  return nullptr;
}

GameAccounts::Account* GameAccounts::FindOnlyHolderOfEmail(const std::string& email) {
  Account* found = nullptr;
  for (auto& [userId, account] : accounts_) {
    if (!HoldsEmail(account, email)) continue;
    if (found != nullptr) return nullptr;  // several unverified claims: none is the owner
    found = &account;
  }
  return found;
}

bool GameAccounts::HoldsEmail(const Account& account, const std::string& email) {
  if (email.empty()) return false;
  for (const EmailSlot& slot : account.emails) {
    if (slot.email == email) return true;
  }
  return false;
}

GameAccounts::Account* GameAccounts::FindByUserId(std::int32_t userId) {
  auto it = accounts_.find(userId);
  return it == accounts_.end() ? nullptr : &it->second;
}

Json GameAccounts::SystemInfo() const {
  const std::string base = addresses_.baseUrl();
  Json info = {{"currentTime", NowRfc3339()},
               {"minVersion",
                {{"ios", {{"version", "1.0.0"}, {"storeUrl", ""}}},
                 {"android", {{"version", forceUpdate_ ? "999.0.0" : "1.0.0"}, {"storeUrl", ""}}}}},
               {"domains",
                {{"web", base + "/web"},
                 {"api", base + "/api"},
                 {"resources", base + "/content"},
                 {"resourcesWorld", base + "/content"},
                 {"userdata", base + "/content"},
                 {"profileImage", base}}},
               {"isForceUpdate", forceUpdate_.load()},
               {"isMaintenance", maintenance_.load()}};
  if (maintenance_) {
    info["maintenanceInfo"] = {{"announcements", Json::array({{{"lang", "en"}, {"title", "Maintenance"}}})}};
  }
  return info;
}

Json GameAccounts::UserInfo(const Account& account) const {
  const int level = UserLevelForExp(account.exp);
  return {{"userId", account.userId},         {"userName", account.userName}, {"userCode", account.userCode},
          {"profileImageUrl", account.profileImageUrl}, {"bio", account.bio},  {"location", account.location},
          {"lang", account.lang},             {"region", account.region},     {"birthYear", account.birthYear},
          {"birthMonth", account.birthMonth}, {"exp", account.exp},           {"level", level}};
}

Json GameAccounts::Connected(const Account& account) const {
  Json emails = Json::array();
  for (int i = 0; i < 2; ++i) {
    const EmailSlot& slot = account.emails[i];
    if (slot.email.empty()) continue;
    emails.push_back({{"email", slot.email}, {"isAuthorized", slot.isAuthorized}, {"slot", i + 1}});
  }
  return {{"twitter", Json::array()}, {"email", emails}};
}

Json GameAccounts::UserDetail(const Account& account) const {
  Json detail = {{"userCredential", {{"uuid", account.deviceUuid}, {"atoken", account.token}}},
          {"userInfo", UserInfo(account)},
          {"functions", {{"tutorial", {{"completedIds", account.completedTutorialIds}}}, {"workers", 2}}},
          {"wallet", {{"gem", 100}, {"gold", 1000}, {"blue", 0}, {"purple", 0}}},
          {"unread", Json::object()},
          {"emotes", {{"items", Json::array()}}},
          {"upgradingStatus", {{"workers", 2}, {"upgradings", Json::array()}}}};
  for (const UserDetailPart& part : detailParts_) part(account.userId, detail);
  return detail;
}

/* PERSISTENCE */

void GameAccounts::Save(const Account& account) { store_->SaveAccount(account); }

void GameAccounts::Flush() { store_->Flush(); }

void GameAccounts::Load() {
  for (AccountRecord& record : store_->LoadAccounts()) {
    nextUserId_ = std::max(nextUserId_, record.userId + 1);
    const std::int32_t userId = record.userId;
    Account account;
    static_cast<AccountRecord&>(account) = std::move(record);
    accounts_.emplace(userId, std::move(account));
  }
  for (const auto& [digest, userId] : store_->LoadTokens()) {
    tokens_.emplace(DigestPrefix(digest), TokenEntry{digest, userId});
  }
}

void GameAccounts::ImportJson(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::vector<AccountRecord> records;
  std::vector<std::pair<TokenDigest, std::int32_t>> tokens;
  try {
    std::ifstream in(file, std::ios::binary);
    Json document = Json::parse(in);
    for (const Json& u : document.at("users")) {
      const std::string token = u.value("atoken", "");
      if (token.empty()) continue;
      AccountRecord a;
      a.userId = u.value("userId", 0);
      a.deviceUuid = u.value("deviceUuid", "");
      a.userName = u.value("userName", "");
      // A name is what sign-up gives: a named account without a status is signed up.
      a.status = u.value("status", a.userName.empty() ? 2 : 1);
      a.userCode = u.value("userCode", "");
      a.bio = u.value("bio", "");
      a.location = u.value("location", "");
      a.lang = u.value("lang", "");
      a.region = u.value("region", "");
      a.profileImageUrl = u.value("profileImageUrl", "");
      a.birthYear = u.value("birthYear", 0);
      a.birthMonth = u.value("birthMonth", 0);
      a.exp = u.value("exp", 0);
      if (auto emails = u.find("emails"); emails != u.end()) {
        for (std::size_t i = 0; i < 2 && i < emails->size(); ++i) {
          a.emails[i] = {(*emails)[i].value("email", ""), (*emails)[i].value("isAuthorized", false)};
        }
      }
      a.completedTutorialIds = u.value("completedTutorialIds", std::vector<std::string>{});
      tokens.emplace_back(TokenDigestOf(token), a.userId);
      records.push_back(std::move(a));
    }
  } catch (const std::exception& e) {
    // A damaged file must not keep the server from starting, nor be lost: it moves aside.
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::filesystem::rename(file, aside, ec);
    engine::Debug::LogWarning("devserver: ignoring unreadable {} (kept as {}): {}", file.string(), aside.string(),
                              e.what());
    return;
  }
  store_->Import(records, tokens);
  // Renamed, not removed, as it is the developer's; but it holds the tokens as text, so
  // from now on for its owner's eyes only.
  std::filesystem::path imported = file;
  imported += ".imported";
  std::filesystem::rename(file, imported, ec);
  if (!ec) {
    std::filesystem::permissions(imported, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ec);
  }
  if (ec) {
    // Left in place, it is imported again at the next start, which keeps the rows there.
    engine::Debug::LogWarning("devserver: imported {} but could not rename it or limit it to its owner: {}",
                              file.string(), ec.message());
  } else {
    engine::Debug::Log("devserver: imported {} accounts from {} (now {})", records.size(), file.string(),
                       imported.string());
  }
}

}  // namespace hv::devserver
