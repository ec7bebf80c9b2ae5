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

// The address slot (1 or 2) an e-mail command names, or 0 for any other value.
int AddressSlot(std::int32_t slot) { return slot == 1 || slot == 2 ? slot : 0; }

// The wallet has never named the app stores' own gem balances, which this server does
// not keep (the client reads them as 0 either way).
Json WalletPatch() { return {{"gemAndroid", nullptr}, {"gemIos", nullptr}, {"gemWeb", nullptr}}; }

template <class Result>
struct ResponseOf {
  using type = Result;
};
template <class Response>
struct ResponseOf<Answer<Response>> {
  using type = Response;
};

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

template <class Request, class Result>
void GameAccounts::Serve(ApiDispatcher& api, Result (GameAccounts::*handler)(std::int32_t, const Request&),
                         EnumForm enums) {
  api.HandleAnonymous<Request, typename ResponseOf<Result>::type>(
      [this, handler](const Caller& caller, const Request& request) {
        std::lock_guard lock(mutex_);
        return (this->*handler)(caller.userId, request);
      },
      enums);
}

template <class Request, class Result>
void GameAccounts::ServeSignedIn(ApiDispatcher& api, Result (GameAccounts::*handler)(Account&, const Request&)) {
  api.Handle<Request, typename ResponseOf<Result>::type>([this, handler](const Caller& caller, const Request& request) {
    std::lock_guard lock(mutex_);
    Account* account = FindCaller(caller.userId);
    if (account == nullptr) throw Refusal("not signed in");
    return (this->*handler)(*account, request);
  });
}

void GameAccounts::Register(ApiDispatcher& api, Addresses addresses) {
  addresses_ = std::move(addresses);
  // The accounts issue the tokens, so the router's one check of a caller asks them.
  api.SetAccountOfToken([this](std::string_view token) { return UserIdForToken(token); });
  using G = GameAccounts;
  Serve(api, &G::MasterInitialGet);
  // The upgrade queue in the user detail has always named its targets' types, as the
  // economy writes them (the user status stays a number: see Greeting).
  Serve(api, &G::UserGet, EnumForm::Names);
  Serve(api, &G::UserSignup, EnumForm::Names);
  Serve(api, &G::LoginByEmailReserve);
  Serve(api, &G::LoginByEmailConfirm);
  Serve(api, &G::WorldInfo);
  Serve(api, &G::WorldList);
  ServeSignedIn(api, &G::ProfileGet);
  ServeSignedIn(api, &G::ProfileUpdate);
  ServeSignedIn(api, &G::ProfileImageUpload);
  ServeSignedIn(api, &G::ProfileImageGet);
  ServeSignedIn(api, &G::PublicProfileGet);
  ServeSignedIn(api, &G::UserCodeChange);
  ServeSignedIn(api, &G::EmailConnect);
  ServeSignedIn(api, &G::EmailDisconnect);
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

proto::MasterInitialGetResponse GameAccounts::MasterInitialGet(std::int32_t, const proto::MasterInitialGetRequest&) {
  // The master data is a document of the fortress's own, read strictly.
  return ProtoCommands::FromJson<proto::MasterInitialGetResponse>(fortress::MasterInitialGetAnswer());
}

GameAccounts::Account& GameAccounts::Greet(std::int32_t callerId, const std::string& uuid, const std::string& lang,
                                           const std::string& region) {
  Account* found = FindCaller(callerId);
  Account& account = found != nullptr ? *found : CreateAccount();
  account.deviceUuid = uuid;
  account.lang = lang;
  account.region = region;
  return account;
}

template <class Response>
Answer<Response> GameAccounts::Greeting(const Account& account) const {
  Answer<Response> answer{Succeeded<Response>()};
  *answer.message.mutable_systeminfo() = SystemInfo();
  answer.message.set_userstatus(static_cast<proto::UserStatus>(account.status));
  *answer.message.mutable_userdetail() = UserDetail(account);
  // Written with named enums for the upgrade queue's sake; the status has always been
  // its number.
  answer.patch["userStatus"] = account.status;
  answer.patch["userDetail"]["wallet"] = WalletPatch();
  return answer;
}

Answer<proto::UserGetResponse> GameAccounts::UserGet(std::int32_t callerId, const proto::UserGetRequest& request) {
  Account& account = Greet(callerId, request.uuid(), request.lang(), request.region());
  Save(account);
  return Greeting<proto::UserGetResponse>(account);
}

Answer<proto::UserSignupResponse> GameAccounts::UserSignup(std::int32_t callerId,
                                                           const proto::UserSignupRequest& request) {
  Account& account = Greet(callerId, request.uuid(), request.lang(), request.region());
  const std::string& name = request.username();
  if (name.empty()) throw Refusal("a user name is required");
  if (engine::Unicode::Utf16Length(name) > kMaxUserNameUnits) throw Refusal("the user name is too long");
  account.userName = name;
  account.birthYear = request.birthyear();
  account.birthMonth = request.birthmonth();
  account.status = 1;
  Save(account);
  return Greeting<proto::UserSignupResponse>(account);
}

Answer<proto::WorldInfoResponse> GameAccounts::WorldInfo(std::int32_t callerId, const proto::WorldInfoRequest& request) {
  const SampleWorld* world = nullptr;
  for (const SampleWorld& sample : kWorlds) {
    if (request.worldid() == sample.id) world = &sample;
  }
  if (world == nullptr) throw Refusal("unknown world");
  auto answer = Succeeded<proto::WorldInfoResponse>();
  *answer.mutable_systeminfo() = SystemInfo();
  *answer.mutable_info() = WorldRecord(world->id, world->nameKey);
  // Players are replayed in real time (no delay), which runs a record on by its
  // velocity for 200 ms and then stands it at that record: records must come well
  // within that, or a walking player is seen to jump back between them.
  proto::SocketInfo& socket = *answer.mutable_socket();
  socket.set_ws(addresses_.webSocketUrl());
  socket.set_room(world->id);
  socket.set_actiontype("bmsg");
  socket.set_sendintervalmsec(100);
  socket.set_playerdelaymsec(0);
  // Voice chat in the world's own channel, through this server's voice presence:
  // every player in the audience, who opens the mic at will (a host's mic is the
  // operators' to open), and no fading of voices by distance (no audio is carried).
  proto::VoiceInfo& voice = *answer.mutable_voice();
  voice.set_channelname(world->id);
  voice.set_role("audience");
  voice.set_sdk("vivox");
  voice.set_isspatial(false);
  voice.set_audibledistance(0);
  // Without a display distance the client draws no other player at all.
  proto::AreaOptions& area = *answer.mutable_areaoptions();
  area.set_capacity(50);
  area.set_nameboardlimit(20);
  area.set_avatarlimit(30);
  area.set_avatardisplaydistance(100);
  if (world->customGames) {
    proto::CustomRule& rule = *answer.add_customrules();
    rule.set_type("game");
    rule.mutable_data()->set_gameid("raid-battle");
  }
  if (world->kunaiStage) {
    // Three waves a game from the range's three stages, in the day's order.
    proto::CustomRule& rule = *answer.add_customrules();
    rule.set_type("game");
    proto::CustomRuleData& data = *rule.mutable_data();
    data.set_gameid("game-kunai");
    data.set_is_stage_random(true);
    data.set_interval_sec(30);
    data.set_stage_pool_count(3);
    data.set_stage_wave_count(3);
    data.set_bullet_shoot_distance(35);
  }
  Json patch = Json::object();
  // A rule has only ever named the members it sets (the lobby games' rule just its game),
  // and the lists nobody filled in have not been sent.
  Json rules = Json::array();
  for (const proto::CustomRule& rule : answer.customrules()) {
    rules.push_back(ProtoCommands::AnswerJson(rule, /*defaults=*/false));
  }
  patch["customRules"] = rules.empty() ? Json(nullptr) : rules;
  patch["facilityConditions"] = nullptr;
  patch["facilities"] = nullptr;
  if (const Account* owner = FindCaller(callerId)) {
    for (const WorldInfoPart& part : worldInfoParts_) {
      Json written = Json::object();
      part(owner->userId, written);
      answer.MergeFrom(ProtoCommands::FromJson<proto::WorldInfoResponse>(written));
      for (const auto& [member, value] : written.items()) patch.erase(member);
    }
  }
  return {std::move(answer), std::move(patch)};
}

// The same world records as WorldInfoRequest's "info", in the table's order.
proto::WorldInfo GameAccounts::WorldRecord(const std::string& worldId, const std::string& nameKey) const {
  const std::string worldDir = addresses_.baseUrl() + "/content/worlds/" + worldId;
  proto::WorldInfo info;
  info.set_worldid(worldId);
  info.set_worldname(nameKey);
  info.set_worlddir(worldDir);
  info.set_keyvisual(worldDir + "/images/keyvisual.png");
  info.set_worldtype("public");
  return info;
}

proto::WorldListResponse GameAccounts::WorldList(std::int32_t, const proto::WorldListRequest&) {
  auto answer = Succeeded<proto::WorldListResponse>();
  for (const SampleWorld& world : kWorlds) *answer.add_worlds() = WorldRecord(world.id, world.nameKey);
  return answer;
}

proto::UserLoginByEmailReserveResponse GameAccounts::LoginByEmailReserve(
    std::int32_t callerId, const proto::UserLoginByEmailReserveRequest& request) {
  const std::string& email = request.email();
  // An address belongs to the account that verified it; until then to each account that
  // linked it, and the code is for the asking account (verifying from its profile) or,
  // signed out, for the one account that holds it.
  Account* owner = FindVerifiedByEmail(email);
  if (owner == nullptr) {
    Account* asking = FindCaller(callerId);
    if (asking != nullptr && HoldsEmail(*asking, email)) owner = asking;
  }
  if (owner == nullptr) owner = FindOnlyHolderOfEmail(email);
  if (owner == nullptr) throw Refusal("this address is not linked to an account");
  std::string code = RandomDigits(6);
  codes_[email] = {code, std::chrono::steady_clock::now() + kCodeLifetime, owner->userId};
  // The development server has no mail: the code goes to its own log.
  engine::Debug::Log("devserver: login code for {}: {}", email, code);
  return Succeeded<proto::UserLoginByEmailReserveResponse>();
}

proto::UserLoginByEmailConfirmResponse GameAccounts::LoginByEmailConfirm(
    std::int32_t, const proto::UserLoginByEmailConfirmRequest& request) {
  const std::string& email = request.email();
  const std::string& given = request.code();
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
    throw Refusal("too many wrong codes: try again later");
  }
  auto it = codes_.find(email);
  Account* owner = it == codes_.end() ? nullptr : FindByUserId(it->second.userId);
  if (owner != nullptr && !HoldsEmail(*owner, email)) owner = nullptr;  // unlinked since
  if (it == codes_.end() || owner == nullptr || it->second.expires < std::chrono::steady_clock::now()) {
    throw Refusal("the code is wrong or has expired");
  }
  if (!SameCode(it->second.code, given)) {
    wrongCodes_[email].push_back(now);
    // Guesses against one code are few: then it is burnt, and each new code is logged
    // (or, for real, mailed) to the owner.
    if (++it->second.wrongAttempts < kWrongCodesPerCode) throw Refusal("the code is wrong or has expired");
    codes_.erase(it);
    engine::Debug::Log("devserver: login code for {} burnt after {} wrong codes", email, kWrongCodesPerCode);
    throw Refusal("too many wrong codes: request a new code");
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
  if (request.has_deviceid()) owner->deviceUuid = request.deviceid();
  Save(*owner);
  const std::string token = owner->token.empty() ? IssueToken(*owner) : owner->token;
  auto answer = Succeeded<proto::UserLoginByEmailConfirmResponse>();
  answer.set_note("verified");
  answer.mutable_credential()->set_uuid(owner->deviceUuid);
  answer.mutable_credential()->set_atoken(token);
  answer.set_username(owner->userName);
  *answer.mutable_connected() = Connected(*owner);
  answer.set_isauthorized(true);
  return answer;
}

proto::UserProfileGetResponse GameAccounts::ProfileGet(Account& account, const proto::UserProfileGetRequest&) {
  auto answer = Succeeded<proto::UserProfileGetResponse>();
  *answer.mutable_userinfo() = UserInfo(account);
  *answer.mutable_connected() = Connected(account);
  return answer;
}

proto::UserProfileUpdateResponse GameAccounts::ProfileUpdate(Account& account,
                                                             const proto::UserProfileUpdateRequest& request) {
  // Every field is checked before any is taken: a refused update changes nothing.
  if (engine::Unicode::Utf16Length(request.bio()) > kMaxBioUnits) throw Refusal("the profile text is too long");
  if (engine::Unicode::Utf16Length(request.location()) > kMaxLocationUnits) throw Refusal("the location is too long");
  if (request.has_username()) {
    const std::string& name = request.username();
    if (name.empty()) throw Refusal("a user name is required");
    // As the client counts: UTF-16 units.
    if (engine::Unicode::Utf16Length(name) > kMaxUserNameUnits) throw Refusal("the user name is too long");
    account.userName = name;
  }
  if (request.has_bio()) account.bio = request.bio();
  if (request.has_location()) account.location = request.location();
  if (request.has_lang()) account.lang = request.lang();
  if (request.has_region()) account.region = request.region();
  Save(account);
  auto answer = Succeeded<proto::UserProfileUpdateResponse>();
  *answer.mutable_userinfo() = UserInfo(account);
  return answer;
}

proto::UserProfileImageUploadResponse GameAccounts::ProfileImageUpload(Account& account,
                                                                       const proto::UserProfileImageUploadRequest&) {
  // One pending address per account: a new request takes the earlier one back.
  if (!account.pendingUploadAddress.empty() && addresses_.revokeUpload) addresses_.revokeUpload(account.pendingUploadAddress);
  account.pendingUploadAddress = addresses_.createUploadAddress();  // in memory: it is good for this run only
  auto answer = Succeeded<proto::UserProfileImageUploadResponse>();
  answer.set_uploadurl(addresses_.baseUrl() + account.pendingUploadAddress);
  return answer;
}

proto::UserProfileImageGetResponse GameAccounts::ProfileImageGet(Account& account,
                                                                 const proto::UserProfileImageGetRequest&) {
  // The icon changes only once its file has arrived; until then the old one stays.
  if (!account.pendingUploadAddress.empty() &&
      (!addresses_.sealUpload || addresses_.sealUpload(account.pendingUploadAddress))) {
    account.profileImageUrl = addresses_.baseUrl() + account.pendingUploadAddress;
    account.pendingUploadAddress.clear();
    Save(account);
  }
  auto answer = Succeeded<proto::UserProfileImageGetResponse>();
  answer.set_profileimageurl(account.profileImageUrl);
  answer.set_profileimageoriginalurl(account.profileImageUrl);
  return answer;
}

proto::UserPublicProfileGetResponse GameAccounts::PublicProfileGet(Account&,
                                                                   const proto::UserPublicProfileGetRequest& request) {
  Account* target = FindByUserId(request.targetuserid());
  if (target == nullptr) throw Refusal("no such user");
  // The account's own information but for its birth date, which the public one has no room for.
  const proto::UserInfo info = UserInfo(*target);
  auto answer = Succeeded<proto::UserPublicProfileGetResponse>();
  proto::PublicUserInfo& shown = *answer.mutable_userinfo();
  shown.set_userid(info.userid());
  shown.set_username(info.username());
  shown.set_usercode(info.usercode());
  shown.set_profileimageurl(info.profileimageurl());
  shown.set_bio(info.bio());
  shown.set_location(info.location());
  shown.set_lang(info.lang());
  shown.set_region(info.region());
  shown.set_exp(info.exp());
  shown.set_level(info.level());
  answer.mutable_userinfodetail()->set_isfriend(false);
  return answer;
}

proto::UserCodeChangeResponse GameAccounts::UserCodeChange(Account& account, const proto::UserCodeChangeRequest& request) {
  const std::string& code = request.newusercode();
  if (code.empty()) throw Refusal("a user code is required");
  if (!IsUserCode(code)) throw Refusal("a user code is 1 to 20 letters, digits, '_' or '-'");
  for (const auto& [userId, other] : accounts_) {
    if (userId != account.userId && other.userCode == code) throw Refusal("this user code is taken");
  }
  account.userCode = code;
  Save(account);
  auto answer = Succeeded<proto::UserCodeChangeResponse>();
  answer.set_usercode(code);
  return answer;
}

proto::UserAccountEmailConnectResponse GameAccounts::EmailConnect(Account& account,
                                                                  const proto::UserAccountEmailConnectRequest& request) {
  const int slot = AddressSlot(request.slot());
  if (slot == 0) throw Refusal("no such address slot");
  EmailSlot& target = account.emails[slot - 1];
  const std::string& email = request.email();
  auto answer = Succeeded<proto::UserAccountEmailConnectResponse>();
  answer.set_slot(slot);
  // The profile dialog links both slots at each verification, an empty one included:
  // that links nothing and leaves the slot as it is.
  if (email.empty()) {
    answer.set_isauthorized(target.isAuthorized);
    return answer;
  }
  if (email.find('@') == std::string::npos) throw Refusal("not an e-mail address");
  // Only a verified address belongs to an account: a claim nobody verified blocks no one.
  Account* other = FindVerifiedByEmail(email);
  if (other != nullptr && other->userId != account.userId) throw Refusal("this address belongs to another account");
  if (target.email != email) target = {email, false};
  Save(account);
  answer.set_isauthorized(target.isAuthorized);
  return answer;
}

proto::UserAccountEmailDisconnectResponse GameAccounts::EmailDisconnect(
    Account& account, const proto::UserAccountEmailDisconnectRequest& request) {
  const int slot = AddressSlot(request.slot());
  if (slot == 0) throw Refusal("no such address slot");
  account.emails[slot - 1] = {};
  Save(account);
  return Succeeded<proto::UserAccountEmailDisconnectResponse>();
}

GameAccounts::Account* GameAccounts::FindCaller(std::int32_t callerId) {
  return callerId != 0 ? FindByUserId(callerId) : nullptr;
}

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

proto::SystemInfo GameAccounts::SystemInfo() const {
  const std::string base = addresses_.baseUrl();
  proto::SystemInfo info;
  info.mutable_currenttime()->set_seconds(std::time(nullptr));
  info.mutable_minversion()->mutable_ios()->set_version("1.0.0");
  info.mutable_minversion()->mutable_android()->set_version(forceUpdate_ ? "999.0.0" : "1.0.0");
  proto::Domains& domains = *info.mutable_domains();
  domains.set_web(base + "/web");
  domains.set_api(base + "/api");
  domains.set_resources(base + "/content");
  domains.set_resourcesworld(base + "/content");
  domains.set_userdata(base + "/content");
  domains.set_profileimage(base);
  info.set_isforceupdate(forceUpdate_);
  info.set_ismaintenance(maintenance_);
  if (maintenance_) {
    proto::MaintenanceAnnouncement& notice = *info.mutable_maintenanceinfo()->add_announcements();
    notice.set_lang("en");
    notice.set_title("Maintenance");
  }
  return info;
}

proto::UserInfo GameAccounts::UserInfo(const Account& account) const {
  proto::UserInfo info;
  info.set_userid(account.userId);
  info.set_username(account.userName);
  info.set_usercode(account.userCode);
  info.set_profileimageurl(account.profileImageUrl);
  info.set_bio(account.bio);
  info.set_location(account.location);
  info.set_lang(account.lang);
  info.set_region(account.region);
  info.set_birthyear(account.birthYear);
  info.set_birthmonth(account.birthMonth);
  info.set_exp(account.exp);
  info.set_level(UserLevelForExp(account.exp));
  return info;
}

proto::ConnectedInfo GameAccounts::Connected(const Account& account) const {
  proto::ConnectedInfo connected;
  for (int i = 0; i < 2; ++i) {
    const EmailSlot& slot = account.emails[i];
    if (slot.email.empty()) continue;
    proto::ConnectedEmail& email = *connected.add_email();
    email.set_email(slot.email);
    email.set_isauthorized(slot.isAuthorized);
    email.set_slot(i + 1);
  }
  return connected;
}

proto::UserDetail GameAccounts::UserDetail(const Account& account) const {
  proto::UserDetail detail;
  detail.mutable_usercredential()->set_uuid(account.deviceUuid);
  detail.mutable_usercredential()->set_atoken(account.token);
  *detail.mutable_userinfo() = UserInfo(account);
  proto::Functions& functions = *detail.mutable_functions();
  proto::TutorialFunctions& tutorial = *functions.mutable_tutorial();
  for (const std::string& id : account.completedTutorialIds) tutorial.add_completedids(id);
  functions.set_workers(2);
  proto::Wallet& wallet = *detail.mutable_wallet();
  wallet.set_gem(100);
  wallet.set_gold(1000);
  detail.mutable_unread();
  detail.mutable_emotes();
  detail.mutable_upgradingstatus()->set_workers(2);
  // The other features write their parts (the wallet, held assets, decks) as JSON.
  Json written = ProtoCommands::AnswerJson(detail);
  for (const UserDetailPart& part : detailParts_) part(account.userId, written);
  return ProtoCommands::FromJson<proto::UserDetail>(written);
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
