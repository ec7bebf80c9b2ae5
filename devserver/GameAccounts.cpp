#include "devserver/GameAccounts.h"

#include "devserver/ProtoCommands.h"
#include "engine/Core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <stdexcept>

namespace hv::devserver {

namespace {

constexpr auto kCodeLifetime = std::chrono::minutes(10);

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
};
constexpr SampleWorld kWorlds[] = {{"novim-skyland", "WORLD_NAME_NOVIM_SKYLAND"},
                                   {"novim-skyland-tutorial", "WORLD_NAME_NOVIM_SKYLAND_TUTORIAL"}};

}  // namespace

GameAccounts::GameAccounts(std::filesystem::path dataDirectory) {
  if (!dataDirectory.empty()) file_ = dataDirectory / "accounts.json";
  Load();
}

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
};

void GameAccounts::Register(ApiDispatcher& api, Addresses addresses) {
  addresses_ = std::move(addresses);
  for (const Command& command : kCommands) {
    api.RegisterCommand(command.name, [this, &command](const Json& data) { return Handle(command, data); });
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

Json GameAccounts::Handle(const Command& command, const Json& data) {
  // Strict parse first, so that a request the client wrote wrongly fails here too.
  const auto* type = ProtoCommands::RequestType(command.name);
  Json checked = data;
  if (type->FindFieldByName("basic") == nullptr) checked.erase("basic");
  ProtoCommands::Parse(*type, checked.dump());

  std::lock_guard lock(mutex_);
  if (command.handle != nullptr) return (this->*command.handle)(data);
  // The others act for the signed-in account of the header's token.
  Account* account = FindAccount(data);
  if (account == nullptr) return Failure("not signed in");
  return (this->*command.handleForAccount)(*account, data);
}

Json GameAccounts::MasterInitialGet(const Json&) {
  Json levels = Json::array();
  for (int level = 1; level <= 10; ++level) {
    levels.push_back({{"level", level}, {"requiredExp", (level - 1) * (level - 1) * 100}});
  }
  Json answer = Success();
  answer["cacheRemainingTime"] = 3600;
  answer["levels"] = levels;
  return answer;
}

Json GameAccounts::UserGet(const Json& data) { return GetOrSignUp(data, false); }
Json GameAccounts::UserSignup(const Json& data) { return GetOrSignUp(data, true); }

Json GameAccounts::GetOrSignUp(const Json& data, bool signUp) {
  Account& account = AccountFor(data, true);
  account.deviceUuid = data.value("uuid", "");
  account.lang = data.value("lang", "");
  account.region = data.value("region", "");
  if (signUp) {
    std::string name = data.value("userName", "");
    if (name.empty()) return Failure("a user name is required");
    account.userName = name;
    account.birthYear = data.value("birthYear", 0);
    account.birthMonth = data.value("birthMonth", 0);
    account.status = 1;
  }
  Save();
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
    answer["info"] = {{"worldId", world.id},
                      {"worldName", world.nameKey},
                      {"worldDir", std::string("worlds/") + world.id},
                      {"keyvisual", ""},
                      {"worldType", "public"}};
    answer["socket"] = {{"ws", addresses_.webSocketUrl()},
                        {"room", world.id},
                        {"actionType", "default"},
                        {"sendIntervalMsec", 1000},
                        {"playerDelayMsec", 0}};
    answer["areaOptions"] = {{"capacity", 50}, {"nameboardLimit", 20}, {"avatarLimit", 30}};
    return answer;
  }
  return Failure("unknown world");
}

Json GameAccounts::LoginByEmailReserve(const Json& data) {
  const std::string email = data.value("email", "");
  if (FindByEmail(email) == nullptr) return Failure("this address is not linked to an account");
  std::string code = RandomDigits(6);
  codes_[email] = {code, std::chrono::steady_clock::now() + kCodeLifetime};
  // The development server has no mail: the code goes to its own log.
  engine::Debug::Log("devserver: login code for {}: {}", email, code);
  return Success();
}

Json GameAccounts::LoginByEmailConfirm(const Json& data) {
  const std::string email = data.value("email", "");
  auto it = codes_.find(email);
  Account* owner = FindByEmail(email);
  if (it == codes_.end() || owner == nullptr || it->second.expires < std::chrono::steady_clock::now() ||
      it->second.code != data.value("code", "")) {
    return Failure("the code is wrong or has expired");
  }
  codes_.erase(it);
  for (EmailSlot& slot : owner->emails) {
    if (slot.email == email) slot.isAuthorized = true;
  }
  if (data.contains("deviceId")) owner->deviceUuid = data.value("deviceId", "");
  Save();
  Json answer = Success();
  answer["note"] = "verified";
  answer["credential"] = {{"uuid", owner->deviceUuid}, {"atoken", owner->atoken}};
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
  if (data.contains("userName")) {
    std::string name = data.value("userName", "");
    if (name.empty()) return Failure("a user name is required");
    account.userName = name;
  }
  if (data.contains("bio")) account.bio = data.value("bio", "");
  if (data.contains("location")) account.location = data.value("location", "");
  if (data.contains("lang")) account.lang = data.value("lang", "");
  if (data.contains("region")) account.region = data.value("region", "");
  Save();
  Json answer = Success();
  answer["userInfo"] = UserInfo(account);
  return answer;
}

Json GameAccounts::ProfileImageUpload(Account& account, const Json&) {
  account.pendingUploadAddress = addresses_.createUploadAddress();
  Save();
  Json answer = Success();
  answer["uploadUrl"] = addresses_.baseUrl() + account.pendingUploadAddress;
  return answer;
}

Json GameAccounts::ProfileImageGet(Account& account, const Json&) {
  if (!account.pendingUploadAddress.empty()) {
    account.profileImageUrl = addresses_.baseUrl() + account.pendingUploadAddress;
    account.pendingUploadAddress.clear();
    Save();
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
  for (const auto& [token, other] : accounts_) {
    if (other.userId != account.userId && other.userCode == code) return Failure("this user code is taken");
  }
  account.userCode = code;
  Save();
  Json answer = Success();
  answer["userCode"] = code;
  return answer;
}

Json GameAccounts::EmailConnect(Account& account, const Json& data) {
  const int slot = AddressSlot(data);
  if (slot == 0) return Failure("no such address slot");
  EmailSlot& target = account.emails[slot - 1];
  const std::string email = data.value("email", "");
  if (email.empty() || email.find('@') == std::string::npos) return Failure("not an e-mail address");
  Account* other = FindByEmail(email);
  if (other != nullptr && other->userId != account.userId) return Failure("this address belongs to another account");
  if (target.email != email) target = {email, false};
  Save();
  Json answer = Success();
  answer["slot"] = slot;
  answer["isAuthorized"] = target.isAuthorized;
  return answer;
}

Json GameAccounts::EmailDisconnect(Account& account, const Json& data) {
  const int slot = AddressSlot(data);
  if (slot == 0) return Failure("no such address slot");
  account.emails[slot - 1] = {};
  Save();
  return Success();
}

GameAccounts::Account* GameAccounts::FindAccount(const Json& data) {
  std::string token;
  if (auto basic = data.find("basic"); basic != data.end() && basic->is_object()) token = basic->value("atoken", "");
  if (token.empty()) return nullptr;
  auto it = accounts_.find(token);
  return it == accounts_.end() ? nullptr : &it->second;
}

GameAccounts::Account& GameAccounts::AccountFor(const Json& data, bool create) {
  if (Account* found = FindAccount(data)) return *found;
  if (!create) throw std::runtime_error("not signed in");
  return CreateAccount();
}

GameAccounts::Account& GameAccounts::CreateAccount() {
  Account account;
  account.userId = nextUserId_++;
  account.atoken = RandomHex(16);
  account.userCode = "U" + std::to_string(account.userId);
  std::string token = account.atoken;
  return accounts_.emplace(token, std::move(account)).first->second;
}

GameAccounts::Account* GameAccounts::FindByEmail(const std::string& email) {
  if (email.empty()) return nullptr;
  for (auto& [token, account] : accounts_) {
    for (const EmailSlot& slot : account.emails) {
      if (slot.email == email) return &account;
    }
  }
  return nullptr;
}

GameAccounts::Account* GameAccounts::FindByUserId(std::int32_t userId) {
  for (auto& [token, account] : accounts_) {
    if (account.userId == userId) return &account;
  }
  return nullptr;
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
  int level = 1;
  while (level < 10 && account.exp >= level * level * 100) ++level;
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
  return {{"userCredential", {{"uuid", account.deviceUuid}, {"atoken", account.atoken}}},
          {"userInfo", UserInfo(account)},
          {"functions", {{"tutorial", {{"completedIds", account.completedTutorialIds}}}, {"workers", 2}}},
          {"wallet", {{"gem", 100}, {"gold", 1000}, {"blue", 0}, {"purple", 0}}},
          {"unread", Json::object()},
          {"emotes", {{"items", Json::array()}}},
          {"upgradingStatus", {{"workers", 2}, {"upgradings", Json::array()}}}};
}

/* PERSISTENCE */

void GameAccounts::Save() const {
  if (file_.empty()) return;
  Json users = Json::array();
  for (const auto& [token, a] : accounts_) {
    Json emails = Json::array();
    for (const EmailSlot& slot : a.emails) emails.push_back({{"email", slot.email}, {"isAuthorized", slot.isAuthorized}});
    users.push_back({{"userId", a.userId},        {"atoken", a.atoken},         {"deviceUuid", a.deviceUuid},
                     {"status", a.status},        {"userName", a.userName},     {"userCode", a.userCode},
                     {"bio", a.bio},              {"location", a.location},     {"lang", a.lang},
                     {"region", a.region},        {"profileImageUrl", a.profileImageUrl},
                     {"birthYear", a.birthYear},  {"birthMonth", a.birthMonth}, {"exp", a.exp},
                     {"emails", emails},          {"completedTutorialIds", a.completedTutorialIds}});
  }
  Json document = {{"nextUserId", nextUserId_}, {"users", users}};
  std::filesystem::create_directories(file_.parent_path());
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << document.dump(2);
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file_);
}

void GameAccounts::Load() {
  if (file_.empty() || !std::filesystem::exists(file_)) return;
  try {
    std::ifstream in(file_, std::ios::binary);
    Json document = Json::parse(in);
    nextUserId_ = document.value("nextUserId", nextUserId_);
    for (const Json& u : document.at("users")) {
      Account a;
      a.userId = u.value("userId", 0);
      a.atoken = u.value("atoken", "");
      a.deviceUuid = u.value("deviceUuid", "");
      a.status = u.value("status", 2);
      a.userName = u.value("userName", "");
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
      if (a.atoken.empty()) continue;
      nextUserId_ = std::max(nextUserId_, a.userId + 1);
      std::string token = a.atoken;
      accounts_.emplace(std::move(token), std::move(a));
    }
  } catch (const std::exception& e) {
    // A damaged file must not keep the server from starting. It moves aside, so that
    // the next save does not overwrite it before anyone could look at it.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::error_code ignored;
    std::filesystem::rename(file_, aside, ignored);
    engine::Debug::LogWarning("devserver: ignoring unreadable {} (kept as {}): {}", file_.string(), aside.string(),
                              e.what());
    accounts_.clear();
    nextUserId_ = 1001;
  }
}

}  // namespace hv::devserver
