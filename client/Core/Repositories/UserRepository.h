#pragma once
// UserRepository: the local user's identity values for the whole run: the per-run uid,
// the user id, device uid, name and Twitter values, saved under "User-" keys where
// they must survive a restart and mirrored into the API parameters, plus the profile
// icon image.
//
//   hv::UserRepository::Init();                       // the "Setup" scene, before login
//   hv::UserRepository::GetInstance()->SetUsername("Mika");
//   bool named = hv::UserRepository::GetInstance()->IsSignUp();
//
// The Twitter token is kept in the encrypted settings store, never in plain text and
// never in the log. Holders of an instance replaced by a later Init keep the old one.
// Main thread only.

#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Render/Texture2D.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

enum class TwitterTokenKey : std::int32_t { Token = 0 };
std::string_view MemberName(TwitterTokenKey key);

class UserRepository {
 public:
  using Icon = std::shared_ptr<engine::Texture2D>;

  static constexpr std::string_view UserIDKey = "User-UserID";
  static constexpr std::string_view DeviceUIDKey = "User-DeviceUID";
  static constexpr std::string_view UsernameKey = "User-Name";
  static constexpr std::string_view TwitterIDKey = "User-TwitterID";
  static constexpr std::string_view TwitterTokenPlainKey = "User-TwitterToken";

  static void Init();
  static UserRepository* GetInstance();
  // Destroys the profile icon image; registered to run at quit.
  static void Clear();

  /* VALUES */
  std::uint32_t UID() const { return uid_.Value(); }
  std::int32_t UserID() const { return userId_.Value(); }
  const std::string& DeviceUID() const { return deviceUid_.Value(); }
  const std::string& Username() const { return username_.Value(); }
  const std::string& TwitterId() const { return twitterId_.Value(); }
  const std::string& TwitterToken() const { return twitterToken_.Value(); }
  const std::vector<proto::ConnectedEmail>& Emails() const { return emails_; }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateUsername() const { return username_; }
  engine::ReadOnlyReactiveProperty<Icon> OnUpdateProfileIcon() const { return profileIcon_; }

  void SetUID(std::uint32_t uid) { uid_.SetValue(uid); }
  void SetUserID(std::int32_t userId);
  void SetDeviceUID(std::string deviceUid);
  void CreateDeviceUIDIfNeed();
  void SetUsername(std::string name);
  void SetTwitterId(std::string id);
  void SetTwitterToken(std::string token);
  void SetEmail(std::vector<proto::ConnectedEmail> emails) { emails_ = std::move(emails); }
  bool IsSignUp() const { return !username_.Value().empty(); }

  /* PROFILE ICON */
  void UpdateProfileIcon(const proto::UserProfileImageGetResponse& response);
  void SetProfileIconUrl(std::string url);
  engine::Task<void> GetProfileIconTextureAsync(std::string url);
  // The address downloaded for `url`: a "t" parameter of the current Unix time keeps
  // caches from serving an old image, joined with "&" when `url` has a query already.
  static std::string CacheBustedUrl(const std::string& url, std::int64_t unixSeconds);

  // A uid for this run: uniform over the 32-bit range, never 0.
  static std::uint32_t DrawUID();

 private:
  engine::ReactiveProperty<std::uint32_t> uid_{0};
  engine::ReactiveProperty<std::int32_t> userId_{0};
  engine::ReactiveProperty<std::string> deviceUid_{std::string()};
  engine::ReactiveProperty<std::string> username_{std::string()};
  engine::ReactiveProperty<std::string> twitterId_{std::string()};
  engine::ReactiveProperty<std::string> twitterToken_{std::string()};
  engine::ReactiveProperty<Icon> profileIcon_{Icon()};
  std::vector<proto::ConnectedEmail> emails_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::TwitterTokenKey, "Halvern.OvraCore.TwitterTokenKey", "TwitterTokenKey")
