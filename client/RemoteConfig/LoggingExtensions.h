#pragma once
// LoggingExtensions: every read and write of the configuration repository passes
// through here, so that a log of configuration traffic has one place to attach.
// Today they log nothing and change nothing.

#include "RemoteConfig/ConfigValue.h"
#include "RemoteConfig/IConfigReader.h"
#include "RemoteConfig/IConfigWriter.h"
#include "RemoteConfig/RemoteType.h"

#include <functional>
#include <string>

namespace hv {

class LoggingExtensions {
 public:
  static bool GetBoolWithLogging(IConfigReader& reader, const std::string& key, bool defaultValue, RemoteType type) {
    return ReturnWithLogging(reader.GetBool(key, defaultValue), key, defaultValue, type);
  }
  static int32_t GetIntWithLogging(IConfigReader& reader, const std::string& key, int32_t defaultValue,
                                   RemoteType type) {
    return ReturnWithLogging(reader.GetInt(key, defaultValue), key, defaultValue, type);
  }
  static std::string GetStringWithLogging(IConfigReader& reader, const std::string& key,
                                          const std::string& defaultValue, RemoteType type) {
    return ReturnWithLogging(reader.GetString(key, defaultValue), key, defaultValue, type);
  }
  static void SetBoolWithLogging(IConfigWriter& writer, const std::string& key, bool value) {
    WriteWithLogging([&] { writer.SetBool(key, value); }, key, value);
  }
  static void SetIntWithLogging(IConfigWriter& writer, const std::string& key, int32_t value) {
    WriteWithLogging([&] { writer.SetInt(key, value); }, key, value);
  }
  static void SetStringWithLogging(IConfigWriter& writer, const std::string& key, const std::string& value) {
    WriteWithLogging([&] { writer.SetString(key, value); }, key, value);
  }

 private:
  template <class T>
  static T ReturnWithLogging(T result, const std::string& /*key*/, const T& /*defaultValue*/, RemoteType /*type*/) {
    return result;
  }
  template <class T>
  static void WriteWithLogging(const std::function<void()>& write, const std::string& /*key*/, const T& /*value*/) {
    if (write) write();
  }
};

}  // namespace hv
