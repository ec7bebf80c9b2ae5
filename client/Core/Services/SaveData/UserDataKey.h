#pragma once
// UserDataKey, DebugDataKey, EditorDataKey: the fixed plain-text keys of the save data
// in the preference store ("User-…", "Debug-…", "Editor-…"). SaveDataService reads and
// writes the values; the settings store's hashed keys are a separate family.
//
//   saveData->Load<int32_t>(hv::UserDataKey::GetUnitIdKey(), -1);
//
// Constant texts; any thread.

#include <string>
#include <string_view>

namespace hv {

class UserDataKey {
 public:
  UserDataKey() = delete;

  static constexpr std::string_view prefix = "User-";

  static std::string GetUserIDKey() { return Key("UserID"); }
  static std::string GetDeviceUIDKey() { return Key("DeviceUID"); }
  static std::string GetUsernameKey() { return Key("Name"); }
  static std::string GetUserTwitterIDKey() { return Key("TwitterID"); }
  // Holds the token sealed with the device cipher, never the plain token.
  static std::string GetUserTwitterTokenKey() { return Key("TwitterToken"); }
  static std::string GetIsFirstPlayKey() { return Key("IsFirstPlay"); }
  static std::string GetSkinKey() { return Key("Skin"); }
  static std::string GetItemKey() { return Key("Item"); }
  static std::string GetCubeKey() { return Key("Cube"); }
  static std::string GetProfileIconUrlKey() { return Key("ProfileImage"); }
  static std::string GetUnitIdKey() { return Key("UnityId"); }
  static std::string GetUserTwitterScreenNameKey() { return Key("TwitterScreenName"); }
  static std::string GetLoadAreaOnLaunchKey() { return Key("LoadAreaOnLaunch"); }
  static std::string GetProfileIconUrlCircleKey() { return Key("ProfileImageCircle"); }
  static std::string GetProfileTextKey() { return Key("ProfileText"); }
  static std::string GetLocationKey() { return Key("Location"); }
  // "User-MailAddress_" and the index in decimal.
  static std::string GetMailAddressKey(int index) { return Key("MailAddress_") + std::to_string(index); }
  static std::string GetLotteryKey() { return Key("Lottery"); }

 private:
  static std::string Key(std::string_view name) { return std::string(prefix).append(name); }
};

class DebugDataKey {
 public:
  DebugDataKey() = delete;

  static constexpr std::string_view prefix = "Debug-";

  // Integer 1 or 0, written each time the debug menu switches the room channel's ghost mode.
  static std::string GetGhostModeEnabledKey() { return std::string(prefix).append("GhostModeEnabled"); }
};

class EditorDataKey {
 public:
  EditorDataKey() = delete;

  static constexpr std::string_view prefix = "Editor-";

  static std::string GetScenePathBeforePlayKey() { return std::string(prefix).append("ScenePathBeforePlay"); }
};

}  // namespace hv
