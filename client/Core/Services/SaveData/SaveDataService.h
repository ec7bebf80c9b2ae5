#pragma once
// SaveDataService: the client's plain per-user values (ids, name, first-play flag,
// avatar equipment, selected unit, ...) in the preference store under the plain keys of
// UserDataKey. Integers, floats and texts are stored as such, a bool as the text "True"
// or "False"; other types are neither stored nor read (Load gives their zero value).
//
//   auto* saveData = hv::ServiceLocator::Get<hv::SaveDataService>();
//   saveData->Save<bool>(hv::UserDataKey::GetIsFirstPlayKey(), false);
//   bool first = saveData->Load<bool>(hv::UserDataKey::GetIsFirstPlayKey(), true);
//
// The Twitter token is a credential: it goes through SaveTwitterToken/LoadTwitterToken,
// which seal it with the device cipher. Main thread only; the store commits a frame's
// writes together at its end (engine/Storage/Preferences.h).

#include "Base/Security/CryptoService.h"
#include "Base/ServiceLocator.h"

#include "engine/Storage/Preferences.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hv {

class SaveDataService final : public Service<SaveDataService> {
 public:
  using Dependencies = engine::Deps<AppService<CryptoService>>;
  explicit SaveDataService(CryptoService* crypto) : crypto_(crypto) {}

  template <class T>
  void Save(std::string_view key, const T& value) {
    auto& store = Store();
    if constexpr (std::is_same_v<T, bool>) {
      store.SetString(key, value ? "True" : "False");
    } else if constexpr (std::is_same_v<T, int32_t>) {
      store.SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
      store.SetFloat(key, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      store.SetString(key, std::string_view(value));
    }
  }

  // The stored value, or defaultValue when the key is absent. A bool whose text is not
  // "True" or "False" (any case, blanks around allowed) is an engine::FormatException.
  template <class T>
  T Load(std::string_view key, T defaultValue = T{}) {
    auto& store = Store();
    if constexpr (std::is_same_v<T, bool>) {
      return ParseBool(store.GetString(key, defaultValue ? "True" : "False"));
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return store.GetInt(key, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
      return store.GetFloat(key, defaultValue);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return store.GetString(key, defaultValue);
    } else {
      return T{};
    }
  }

  void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  // Empties the whole preference store: the settings store, volumes, debug switches and
  // configuration overrides go too, not only the "User-" keys.
  void DeleteAll() { Store().DeleteAll(); }

  /* KEYS WITH THEIR OWN FORM */
  // "User-Cube": the cube id as signed 64-bit decimal text; 0 when absent or no number.
  void SaveCubeId(int64_t cubeId);
  int64_t LoadCubeId();
  // "User-TwitterToken": stored as the Base64 text of the token sealed with the device
  // cipher. A plain token left by an earlier version is returned as it is and sealed in
  // the store at once. None when nothing is stored.
  void SaveTwitterToken(std::string_view token);
  std::optional<std::string> LoadTwitterToken();

  static bool ParseBool(std::string_view text);

 private:
  CryptoService* crypto_;
  static engine::Preferences& Store() { return engine::Preferences::Default(); }
};

}  // namespace hv
