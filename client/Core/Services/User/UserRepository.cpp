#include "Core/Services/User/UserRepository.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/App/Application.h"
#include "engine/Math/Random.h"
#include "engine/Storage/Preferences.h"

#include <chrono>
#include <cstdio>

namespace hv {

namespace {

UserRepositorySlot& Slot() { return *ServiceLocator::Get<UserRepositorySlot>(); }

// The reads do not make a slot: none yet reads as no instance before Init.
std::shared_ptr<UserRepository> CurrentOrNone() {
  auto* slot = ServiceLocator::TryGet<UserRepositorySlot>();
  return slot ? slot->current : nullptr;
}

// The platform code other players' clients read from our Info record.
engine::RuntimePlatform DevicePlatform() {
#if defined(_WIN32)
  return engine::RuntimePlatform::Windows;
#elif defined(__APPLE__)
  return engine::RuntimePlatform::MacOS;
#elif defined(__linux__)
  return engine::RuntimePlatform::Linux;
#else
  return engine::RuntimePlatform::Unknown;
#endif
}

}  // namespace

std::string_view MemberName(TwitterTokenKey) { return "Token"; }

std::uint32_t UserRepository::DrawUID() {
  for (;;) {
    const float draw = engine::Random::Range(0.0f, 4294967296.0f);
    // The float's top end is 2^32 itself, which does not fit.
    const std::uint32_t uid = draw >= 4294967295.0f ? 4294967295u : static_cast<std::uint32_t>(draw);
    if (uid != 0) return uid;
  }
}

void UserRepository::Init() {
  UserRepositorySlot& slot = Slot();
  slot.current = std::shared_ptr<UserRepository>(new UserRepository(slot.saveData, slot.settings));
  UserRepository& repository = *slot.current;
  slot.gates->SetUser(slot.current);
  const std::uint32_t uid = DrawUID();

  SaveDataService& saveData = *slot.saveData;
  const std::int32_t userId = saveData.Load<int32_t>(UserIDKey, 0);
  std::string deviceUid = saveData.Load<std::string>(DeviceUIDKey);
  std::string name = saveData.Load<std::string>(UsernameKey);
  std::string twitterId = saveData.Load<std::string>(TwitterIDKey);
  // An older build kept the token in plain text; it moves into the encrypted store.
  if (engine::Preferences::Default().HasKey(TwitterTokenPlainKey)) {
    slot.settings->Set<std::string>(TwitterTokenKey::Token, saveData.Load<std::string>(TwitterTokenPlainKey),
                                std::nullopt);
    saveData.DeleteKey(TwitterTokenPlainKey);
  }
  std::string twitterToken = slot.settings->Get<std::string>(TwitterTokenKey::Token, std::string(), std::nullopt);

  repository.SetUID(uid);
  // The online-services sign-in that reports the auth id is not part of this client,
  // so the auth id stays empty.
  if (userId != 0) repository.SetUserID(userId);
  repository.SetDeviceUID(std::move(deviceUid));
  repository.SetUsername(name);
  repository.SetTwitterId(std::move(twitterId));
  repository.SetTwitterToken(std::move(twitterToken));
  repository.SetPlatform(DevicePlatform());
  ApiParameter::SetValue(ApiParameter::UnameKey, name);
  ApiParameter::SetValue(ApiParameter::UidKey, std::to_string(uid));

  // Each instance registers its own; a replaced instance's registration does nothing,
  // so the icon is cleared once.
  std::weak_ptr<UserRepository> registered = slot.current;
  engine::Application::Instance().AddQuitListener([registered] {
    if (const auto self = registered.lock(); self && self == CurrentOrNone()) Clear();
  });
}

std::shared_ptr<UserRepository> UserRepository::GetInstance() { return CurrentOrNone(); }

void UserRepository::Clear() {
  const std::shared_ptr<UserRepository> repository = CurrentOrNone();
  if (repository == nullptr) return;
  if (const Icon& icon = repository->profileIcon_.Value()) icon->Destroy();
}

/* USER VALUES */

void UserRepository::SetUserID(std::int32_t userId) {
  userData_->SetUserID(userId);
  saveData_->Save<int32_t>(UserIDKey, userId);
  ApiParameter::SetValue(ApiParameter::UserIdKey, std::to_string(userId));
}

void UserRepository::SetDeviceUID(std::string deviceUid) {
  ApiParameter::SetValue(ApiParameter::DeviceUidKey, deviceUid);
  userData_->SetDeviceUID(std::move(deviceUid));
}

void UserRepository::CreateDeviceUIDIfNeed() {
  if (!userData_->DeviceUID().empty()) return;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(engine::Random::Range(0, 65535)));
  std::string deviceUid = std::to_string(userData_->UserID()) + "_" + hex;
  saveData_->Save<std::string>(DeviceUIDKey, deviceUid);
  SetDeviceUID(std::move(deviceUid));
}

void UserRepository::SetUsername(std::string name) {
  saveData_->Save<std::string>(UsernameKey, name);
  ApiParameter::SetValue(ApiParameter::UnameKey, name);
  userData_->SetUsername(std::move(name));
}

void UserRepository::SetTwitterId(std::string id) {
  saveData_->Save<std::string>(TwitterIDKey, id);
  ApiParameter::SetValue(ApiParameter::TidKey, id);
  userData_->SetTwitterId(std::move(id));
}

void UserRepository::SetTwitterToken(std::string token) {
  settings_->Set<std::string>(TwitterTokenKey::Token, token, std::nullopt);
  ApiParameter::SetValue(ApiParameter::TwitterTokenKey, token);
  userData_->SetTwitterToken(std::move(token));
}

/* WHERE THE USER IS */

std::optional<Address> UserRepository::CurrentAddress() const {
  const AddressRef& address = currentAddress_.Value();
  if (!address) return std::nullopt;
  return *address;
}

Address UserRepository::PopAccessRoute() {
  if (accessRoute_.empty()) return Address::GetDefaultAddress();
  Address last = std::move(accessRoute_.back());
  accessRoute_.pop_back();
  return last;
}

/* PROFILE ICON */

void UserRepository::UpdateProfileIcon(const proto::UserProfileImageGetResponse& response) {
  SetProfileIconUrl(response.profileimageoriginalurl());
}

void UserRepository::SetProfileIconUrl(std::string url) {
  if (url.empty()) return;
  GetProfileIconTextureAsync(std::move(url)).Forget();
}

std::string UserRepository::CacheBustedUrl(const std::string& url, std::int64_t unixSeconds) {
  const bool hasQuery = url.find('?') != std::string::npos;
  return url + (hasQuery ? "&t=" : "?t=") + std::to_string(unixSeconds);
}

engine::Task<void> UserRepository::GetProfileIconTextureAsync(std::string url) {
  return DownloadProfileIcon(shared_from_this(), std::move(url));
}

engine::Task<void> UserRepository::DownloadProfileIcon(std::shared_ptr<UserRepository> self, std::string url) {
  if (url.empty()) co_return;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  engine::Task<Icon> downloading = NetworkService::DownloadTexture2DAsync(CacheBustedUrl(url, now.count()));
  Icon texture = co_await downloading;
  if (!texture) co_return;
  // The icon belongs to the instance that asked for it: one replaced meanwhile by a
  // later Init (a logout, say) must not hand the old user's image to the new one.
  if (const Icon& previous = self->profileIcon_.Value(); previous && previous != texture) previous->Destroy();
  self->profileIcon_.SetValue(std::move(texture));
}

}  // namespace hv
