/*
 * Keeps the local user's identity in one replaceable instance and spreads each change to where it
 * is needed. Init loads the saved values and passes them through the setters, which update a
 * reactive property and, depending on the value, a saved copy and an API parameter. Init needs the
 * settings service, since the Twitter token is stored there and not in the preferences. The
 * profile icon takes its own path: it is downloaded asynchronously and then handed to whichever
 * instance is current.
 */
#include "Core/Repositories/UserRepository.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Data/ApiParameter.h"
#include "Core/Service/Network/NetworkService.h"

#include "engine/App/Application.h"
#include "engine/Math/Random.h"
#include "engine/Storage/Preferences.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace hv {

namespace {

// Created on first use and empty until Init runs, so GetInstance returns null before that.
std::unique_ptr<UserRepository>& Instance() {
  static std::unique_ptr<UserRepository> instance;
  return instance;
}

engine::Preferences& Prefs() { return engine::Preferences::Default(); }

SettingsService& Settings() { return *ServiceLocator::Get<SettingsService>(); }

// Handle of the quit listener now registered; 0 means none.
int quitListener = 0;

}  // namespace

// The enum has a single member, so the key is not looked at; a second member would need its own
// name here.
std::string_view MemberName(TwitterTokenKey) { return "Token"; }

std::uint32_t UserRepository::DrawUID() {
  for (;;) {
    // The literal 4294967295.0f below rounds to 2^32 as a float, so only the top end takes the
    // clamped branch; the next float down, 4294967040, converts exactly. Draws below 1 truncate to
    // 0 and are drawn again.
    const float draw = engine::Random::Range(0.0f, 4294967296.0f);
    // The float's top end is 2^32 itself, which does not fit.
    const std::uint32_t uid = draw >= 4294967295.0f ? 4294967295u : static_cast<std::uint32_t>(draw);
    if (uid != 0) return uid;
  }
}

void UserRepository::Init() {
  Instance() = std::make_unique<UserRepository>();
  UserRepository& repository = *Instance();
  const std::uint32_t uid = DrawUID();

  const std::int32_t userId = Prefs().GetInt(UserIDKey, 0);
  std::string deviceUid = Prefs().GetString(DeviceUIDKey);
  std::string name = Prefs().GetString(UsernameKey);
  std::string twitterId = Prefs().GetString(TwitterIDKey);
  // An older build kept the token in plain text; it moves into the encrypted store.
  if (Prefs().HasKey(TwitterTokenPlainKey)) {
    // Written before the plain key is deleted, so a run that ends between the two steps still
    // finds the token to move next time.
    Settings().Set<std::string>(TwitterTokenKey::Token, Prefs().GetString(TwitterTokenPlainKey), std::nullopt);
    Prefs().DeleteKey(TwitterTokenPlainKey);
  }
  // Read after the move above, so a token just moved is picked up in this same run.
  std::string twitterToken = Settings().Get<std::string>(TwitterTokenKey::Token, std::string(), std::nullopt);

  repository.SetUID(uid);
  // 0 stands for no saved id; skipping it leaves the preference and the API parameter unwritten.
  if (userId != 0) repository.SetUserID(userId);
  repository.SetDeviceUID(std::move(deviceUid));
  // Copied, not moved, because the name is used again below.
  repository.SetUsername(name);
  repository.SetTwitterId(std::move(twitterId));
  repository.SetTwitterToken(std::move(twitterToken));
  ApiParameter::SetValue(ApiParameter::UnameKey, name);
  // SetUID changes only the reactive property, so the API parameter is set here.
  ApiParameter::SetValue(ApiParameter::UidKey, std::to_string(uid));

  auto& app = engine::Application::Instance();
  // A repeated Init replaces the listener instead of adding another. The listener captures no
  // instance; Clear looks up the current one at quit.
  if (quitListener != 0) app.RemoveListener(quitListener);
  quitListener = app.AddQuitListener([] { Clear(); });
}

UserRepository* UserRepository::GetInstance() { return Instance().get(); }

void UserRepository::Clear() {
  UserRepository* repository = GetInstance();
  if (repository == nullptr) return;
  if (const Icon& icon = repository->profileIcon_.Value()) icon->Destroy();
}

void UserRepository::SetUserID(std::int32_t userId) {
  userId_.SetValue(userId);
  Prefs().SetInt(UserIDKey, userId);
  ApiParameter::SetValue(ApiParameter::UserIdKey, std::to_string(userId));
}

// Does not save the value: CreateDeviceUIDIfNeed writes the preference itself, and Init passes in
// what it has just read from there.
void UserRepository::SetDeviceUID(std::string deviceUid) {
  ApiParameter::SetValue(ApiParameter::DeviceUidKey, deviceUid);
  deviceUid_.SetValue(std::move(deviceUid));
}

// Joins the user id and a random number in hex: id 42 and draw 255 give "42_FF". The user id
// should be set first, or the text starts with "0_". An existing value is kept, even when the user
// id changes later.
void UserRepository::CreateDeviceUIDIfNeed() {
  if (!deviceUid_.Value().empty()) return;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(engine::Random::Range(0, 65535)));
  std::string deviceUid = std::to_string(userId_.Value()) + "_" + hex;
  Prefs().SetString(DeviceUIDKey, deviceUid);
  SetDeviceUID(std::move(deviceUid));
}

void UserRepository::SetUsername(std::string name) {
  Prefs().SetString(UsernameKey, name);
  ApiParameter::SetValue(ApiParameter::UnameKey, name);
  // Moves the string away, so the preference and the API parameter have to be written first.
  username_.SetValue(std::move(name));
}

void UserRepository::SetTwitterId(std::string id) {
  Prefs().SetString(TwitterIDKey, id);
  ApiParameter::SetValue(ApiParameter::TidKey, id);
  twitterId_.SetValue(std::move(id));
}

void UserRepository::SetTwitterToken(std::string token) {
  Settings().Set<std::string>(TwitterTokenKey::Token, token, std::nullopt);
  ApiParameter::SetValue(ApiParameter::TwitterTokenKey, token);
  twitterToken_.SetValue(std::move(token));
}

void UserRepository::UpdateProfileIcon(const proto::UserProfileImageGetResponse& response) {
  SetProfileIconUrl(response.profileimageoriginalurl());
}

void UserRepository::SetProfileIconUrl(std::string url) {
  // An empty address leaves the present icon in place.
  if (url.empty()) return;
  GetProfileIconTextureAsync(std::move(url)).Forget();
}

std::string UserRepository::CacheBustedUrl(const std::string& url, std::int64_t unixSeconds) {
  const bool hasQuery = url.find('?') != std::string::npos;
  // With time 100, "a.png" becomes "a.png?t=100" and "a.png?w=2" becomes "a.png?w=2&t=100".
  return url + (hasQuery ? "&t=" : "?t=") + std::to_string(unixSeconds);
}

// Takes the address by value so that the coroutine owns it across the wait. It uses no member of
// this object, which may be gone when the download ends. Of overlapping downloads, the last to
// finish sets the icon.
engine::Task<void> UserRepository::GetProfileIconTextureAsync(std::string url) {
  if (url.empty()) co_return;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  engine::Task<Icon> downloading = NetworkService::DownloadTexture2DAsync(CacheBustedUrl(url, now.count()));
  Icon texture = co_await downloading;
  if (!texture) co_return;
  // The instance may have been replaced by a later Init meanwhile; the icon goes to
  // the current one, which is what every reader asks for.
  UserRepository* repository = GetInstance();
  if (repository == nullptr) co_return;
  // The old image is destroyed while the property still holds it, as the reference is to the
  // property's own value. The comparison keeps a texture that is delivered again from being
  // destroyed.
  if (const Icon& previous = repository->profileIcon_.Value(); previous && previous != texture) previous->Destroy();
  repository->profileIcon_.SetValue(std::move(texture));
}

}  // namespace hv
