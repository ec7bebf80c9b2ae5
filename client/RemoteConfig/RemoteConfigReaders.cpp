/*
 * Adapts the plain C++ defaults of the reader interface to the ConfigValue defaults that the two
 * source services take, and returns their answers unchanged. The readers keep no state: whether a
 * remote value or the default comes back is decided inside the service.
 */
#include "RemoteConfig/RemoteConfigReaders.h"

#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"

#include "engine/Core/Exception.h"

namespace hv {

namespace {
// Looks T up again on each read instead of caching the pointer, so a reader that outlives one
// locator setup picks up the service of the next.
template <class T>
T& Wrapper() {
  return *ServiceLocator::Get<T>();
}
}  // namespace

bool PrimaryRemoteConfigReader::GetBool(const std::string& key, bool defaultValue) {
  return Wrapper<PrimaryRemoteConfigService>().GetBool(key, ConfigValue(defaultValue));
}
int32_t PrimaryRemoteConfigReader::GetInt(const std::string& key, int32_t defaultValue) {
  return Wrapper<PrimaryRemoteConfigService>().GetInt(key, ConfigValue(defaultValue));
}
std::string PrimaryRemoteConfigReader::GetString(const std::string& key, const std::string& defaultValue) {
  return Wrapper<PrimaryRemoteConfigService>().GetString(key, ConfigValue(defaultValue));
}

bool AnalyticsRemoteConfigReader::GetBool(const std::string& key, bool defaultValue) {
  return Wrapper<AnalyticsRemoteConfigService>().GetBool(key, ConfigValue(defaultValue));
}
int32_t AnalyticsRemoteConfigReader::GetInt(const std::string& key, int32_t defaultValue) {
  return Wrapper<AnalyticsRemoteConfigService>().GetInt(key, ConfigValue(defaultValue));
}
std::string AnalyticsRemoteConfigReader::GetString(const std::string& key, const std::string& defaultValue) {
  return Wrapper<AnalyticsRemoteConfigService>().GetString(key, ConfigValue(defaultValue));
}

}  // namespace hv
