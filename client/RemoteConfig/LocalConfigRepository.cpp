#include "RemoteConfig/LocalConfigRepository.h"

#include "RemoteConfig/ConfigValue.h"

#include "engine/Storage/Preferences.h"

namespace hv {

bool LocalConfigRepository::GetBool(const std::string& key, bool defaultValue) {
  const std::string text = engine::Preferences::Default().GetString(ToPreferenceKey(key));
  return text.empty() ? defaultValue : ConfigValue::ParseBool(text);
}

int32_t LocalConfigRepository::GetInt(const std::string& key, int32_t defaultValue) {
  const std::string text = engine::Preferences::Default().GetString(ToPreferenceKey(key));
  return text.empty() ? defaultValue : ConfigValue::ParseInt(text);
}

std::string LocalConfigRepository::GetString(const std::string& key, const std::string& defaultValue) {
  auto& prefs = engine::Preferences::Default();
  const std::string prefKey = ToPreferenceKey(key);
  return prefs.HasKey(prefKey) ? prefs.GetString(prefKey) : defaultValue;
}

void LocalConfigRepository::SetBool(const std::string& key, bool value) {
  SetString(key, ConfigValue(value).AsText());
}

void LocalConfigRepository::SetInt(const std::string& key, int32_t value) {
  SetString(key, ConfigValue(value).AsText());
}

void LocalConfigRepository::SetString(const std::string& key, const std::string& value) {
  // Committed with the frame's other writes (no Save(), which would commit at once).
  engine::Preferences::Default().SetString(ToPreferenceKey(key), value);
}

void LocalConfigRepository::Remove(const std::string& key) {
  engine::Preferences::Default().DeleteKey(ToPreferenceKey(key));
}

bool LocalConfigRepository::HasKey(const std::string& key) const {
  return engine::Preferences::Default().HasKey(ToPreferenceKey(key));
}

}  // namespace hv
