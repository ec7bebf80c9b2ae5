#pragma once
// ApiParameter: the app's table of the client's identity values (access token,
// platform, version, bundle id, device id, user ids and names), from which the request
// header and the web pages take their values. The table is a service, so a fresh
// locator starts with an empty one; the static calls forward to it. Main thread only;
// no locking.

#include "Base/ServiceLocator.h"

#include <map>
#include <string>
#include <string_view>

namespace hv {

class ApiParameter {
 public:
  ApiParameter() = delete;

  static constexpr std::string_view UUIDKey = "id";
  static constexpr std::string_view UserIdKey = "user_id";
  static constexpr std::string_view UidKey = "uid";
  static constexpr std::string_view DeviceUidKey = "device_uid";
  static constexpr std::string_view UnameKey = "uname";
  static constexpr std::string_view AtokenKey = "atoken";
  static constexpr std::string_view PlatformKey = "platform";
  static constexpr std::string_view VersionKey = "version";
  static constexpr std::string_view CodeKey = "code";
  static constexpr std::string_view TidKey = "tid";
  static constexpr std::string_view Target_TidKey = "target_tid";
  static constexpr std::string_view TwitterTokenKey = "token";
  static constexpr std::string_view AvatarKey = "avatar_id";
  static constexpr std::string_view PrizeId = "prize_id";
  static constexpr std::string_view PrizeBoxId = "prize_box_id";
  static constexpr std::string_view AreaId = "area_id";
  static constexpr std::string_view FilenameKey = "filename";
  static constexpr std::string_view DraftKey = "draft";
  static constexpr std::string_view ProfileTextKey = "profile_text";
  static constexpr std::string_view LocationKey = "location";
  static constexpr std::string_view EventIdKey = "event_id";
  static constexpr std::string_view TypeKey = "type";
  static constexpr std::string_view BundleIdKey = "bundle_id";

  // Adds the pair or replaces the value of a present key.
  static void SetValue(std::string_view key, std::string value);
  // The stored value, or the empty text for an absent key.
  static std::string GetValue(std::string_view key);
  static bool IsExist(std::string_view key);
  // key + "=" + GetValue(key).
  static std::string GetKeyAndValue(std::string_view key);
  // Forgets every value (logout keeps the app's own three and writes them back).
  static void Clear();
};

// The table behind ApiParameter, one per locator.
class ApiParameterTable : public Service<ApiParameterTable> {
 public:
  void SetValue(std::string_view key, std::string value);
  const std::string* Find(std::string_view key) const;
  void Clear() { parameters_.clear(); }

 private:
  std::map<std::string, std::string, std::less<>> parameters_;
};

}  // namespace hv
