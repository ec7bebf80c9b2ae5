#pragma once
// LocalConfigRepository: the local overrides of configuration keys, one plain-text
// entry each in the app's preference store under KeyPrefix + key. A boolean is kept
// as "True"/"False", an integer as decimal text, a text unchanged. Writes are flushed
// at once; removals are not.

#include "RemoteConfig/IConfigReader.h"
#include "RemoteConfig/IConfigWriter.h"

#include <string>

namespace hv {

class LocalConfigRepository : public IConfigReader, public IConfigWriter {
 public:
  static constexpr const char* KeyPrefix = "Halvern.RemoteConfig.Local.";
  static std::string ToPreferenceKey(const std::string& key) { return KeyPrefix + key; }

  // An absent or empty entry gives the default; other text by the text rules, whose
  // format and range errors are thrown.
  bool GetBool(const std::string& key, bool defaultValue) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  // The entry's text when it exists, the empty text included.
  std::string GetString(const std::string& key, const std::string& defaultValue) override;

  void SetBool(const std::string& key, bool value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;

  void Remove(const std::string& key);
  bool HasKey(const std::string& key) const;
};

}  // namespace hv
