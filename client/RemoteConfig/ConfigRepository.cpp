/*
 * Loads the "Common", "HVCore" and "App" groups, merges the last two and serves typed reads and
 * writes from the result. A read converts the key's default, lets ReaderFor choose a reader and
 * goes through LoggingExtensions; writes reach only the local store. Initialize must run before
 * the first read or write, because until then the default table is empty and DefaultOrThrow
 * rejects the key.
 */
#include "RemoteConfig/ConfigRepository.h"

#include "RemoteConfig/HVRemoteConfigException.h"
#include "RemoteConfig/LoggingExtensions.h"
#include "RemoteConfig/RemoteConfigReaders.h"
#include "RemoteConfig/RemoteConfigSettings.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

// A release build ignores local overrides: the preference store is plain text on the
// device, and must not be a way to lift a required update or offline block.
class DefaultsOnlyReader final : public IConfigReader {
 public:
  bool GetBool(const std::string&, bool defaultValue) override { return defaultValue; }
  int32_t GetInt(const std::string&, int32_t defaultValue) override { return defaultValue; }
  std::string GetString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
};

// The result points into the shared group table and is null for a name that is not there.
const RemoteConfigGroup* FindGroup(const char* name) {
  auto& groups = RemoteConfigSettings::Groups();
  auto it = groups.find(name);
  return it == groups.end() ? nullptr : &it->second;
}

// A group's tables replace the held ones only when it has a default table.
void LoadGroup(const char* name, OrderedTable<ConfigValue>& defaults, OrderedTable<int32_t>& sources,
               OrderedTable<bool>& flags) {
  const RemoteConfigGroup* group = FindGroup(name);
  if (!group || !group->DefaultParameters) return;
  defaults = *group->DefaultParameters;
  // A group without this table gets an empty one, so entries from an earlier load do not linger
  // beside the new defaults.
  sources = group->RemoteTypes ? *group->RemoteTypes : OrderedTable<int32_t>();
  flags = group->UseRemoteFlags ? *group->UseRemoteFlags : OrderedTable<bool>();
}

}  // namespace

ConfigRepository::ConfigRepository()
    : primaryRemoteConfigReader_(std::make_unique<PrimaryRemoteConfigReader>()),
      analyticsRemoteConfigReader_(std::make_unique<AnalyticsRemoteConfigReader>()),
      defaultsOnlyReader_(std::make_unique<DefaultsOnlyReader>()) {}

void ConfigRepository::Initialize() {
  // Cleared before loading, so that after a failed merge reads throw instead of serving values
  // from the previous load.
  defaultParams_.Clear();
  remoteTypes_.Clear();
  useRemoteFlags_.Clear();
  // Reset before LoadSettings, since the "Common" group changes the flag only when it holds a
  // usable setting.
  useRemoteData_ = true;
  LoadSettings();
}

void ConfigRepository::LoadSettings() {
  // The three loads fill the flag and the per-group tables that the merge below reads, so they
  // have to come first.
  LoadCommonSettings();
  LoadPacakgeSettings();
  LoadAppSettings();

  // Built aside, so that a failed merge leaves the tables empty.
  OrderedTable<ConfigValue> defaults;
  OrderedTable<RemoteType> sources;
  OrderedTable<bool> flags;
  for (const auto* table : {&packageDefaultParams_, &appDefaultParams_}) {
    // Add throws on a key that is already present, so an app group cannot silently redefine a
    // package key.
    for (const auto& [key, value] : *table) defaults.Add(key, value);
  }
  for (const auto* table : {&packageRemoteTypes_, &appRemoteTypes_}) {
    // The number is not checked here. One that matches no remote source later falls into the
    // default branch of the reader choice and is treated as a local key.
    for (const auto& [key, value] : *table) sources.Add(key, static_cast<RemoteType>(value));
  }
  for (const auto* table : {&packageUseRemoteFlags_, &appUseRemoteFlags_}) {
    for (const auto& [key, value] : *table) flags.Add(key, value);
  }
  defaultParams_ = std::move(defaults);
  remoteTypes_ = std::move(sources);
  useRemoteFlags_ = std::move(flags);
}

void ConfigRepository::LoadCommonSettings() {
  const RemoteConfigGroup* common = FindGroup("Common");
  // The IsBool test guards std::get, which throws when the variant holds another type. A setting
  // kept as the text "false" is therefore passed over and remote data stays on.
  if (common && common->UseRemoteData && common->UseRemoteData->IsBool()) {
    useRemoteData_ = std::get<bool>(common->UseRemoteData->Value());
  }
}

void ConfigRepository::LoadPacakgeSettings() {
  LoadGroup("HVCore", packageDefaultParams_, packageRemoteTypes_, packageUseRemoteFlags_);
}

void ConfigRepository::LoadAppSettings() { LoadGroup("App", appDefaultParams_, appRemoteTypes_, appUseRemoteFlags_); }

bool ConfigRepository::TryGetDefaultValue(const std::string& key, ConfigValue& value) const {
  const ConfigValue* found = defaultParams_.Find(key);
  if (!found) return false;
  value = *found;
  return true;
}

// The reference points into defaultParams_, so it must not be kept across a call to Initialize.
const ConfigValue& ConfigRepository::DefaultOrThrow(const std::string& key) const {
  const ConfigValue* found = defaultParams_.Find(key);
  if (!found) throw HVRemoteConfigException(key);
  return *found;
}

// In a release build an override left in the store is not even looked up, so it cannot change the
// key's source.
bool ConfigRepository::HasActiveOverride(const std::string& key) const {
  return engine::Debug::isDebugBuild() && localConfigRepository_.HasKey(key);
}

// An override wins over every remote setting. After that the global flag, the key's own flag and a
// source entry are all needed: a key flagged true but missing from remoteTypes_ is still read as
// Local.
RemoteType ConfigRepository::GetRemoteTypeByKey(const std::string& key) const {
  if (HasActiveOverride(key)) return RemoteType::Local;
  const bool* useRemote = useRemoteFlags_.Find(key);
  if (useRemoteData_ && useRemote && *useRemote) {
    if (const RemoteType* type = remoteTypes_.Find(key)) return *type;
  }
  return RemoteType::Local;
}

IConfigReader& ConfigRepository::GetRemoteConfigReaderByRemoteType(RemoteType type) {
  switch (type) {
    case RemoteType::Analytics:
      return *analyticsRemoteConfigReader_;
    case RemoteType::Primary:
      return *primaryRemoteConfigReader_;
    default:
      return localConfigRepository_;
  }
}

IConfigReader& ConfigRepository::ReaderFor(const std::string& key, RemoteType& type) {
  type = GetRemoteTypeByKey(key);
  // Tested by exclusion, so in a release build an unknown source number also gets the built-in
  // default and not the local store.
  if (type != RemoteType::Primary && type != RemoteType::Analytics && !engine::Debug::isDebugBuild()) {
    return *defaultsOnlyReader_;
  }
  return GetRemoteConfigReaderByRemoteType(type);
}

bool ConfigRepository::GetBool(const std::string& key) {
  // The default is converted first: a default that does not fit fails every read.
  const bool defaultValue = DefaultOrThrow(key).AsBool();
  RemoteType type{};
  IConfigReader& reader = ReaderFor(key, type);
  return LoggingExtensions::GetBoolWithLogging(reader, key, defaultValue, type);
}

int32_t ConfigRepository::GetInt(const std::string& key) {
  const int32_t defaultValue = DefaultOrThrow(key).AsInt();
  RemoteType type{};
  IConfigReader& reader = ReaderFor(key, type);
  return LoggingExtensions::GetIntWithLogging(reader, key, defaultValue, type);
}

std::string ConfigRepository::GetString(const std::string& key) {
  // AsText parses nothing, so a default of any type can be read as text: a true default gives
  // "True".
  const std::string defaultValue = DefaultOrThrow(key).AsText();
  RemoteType type{};
  IConfigReader& reader = ReaderFor(key, type);
  return LoggingExtensions::GetStringWithLogging(reader, key, defaultValue, type);
}

void ConfigRepository::SetBool(const std::string& key, bool value) {
  // Called only for its exception, so that an undefined key is refused before anything is stored.
  DefaultOrThrow(key);
  LoggingExtensions::SetBoolWithLogging(localConfigRepository_, key, value);
}

void ConfigRepository::SetInt(const std::string& key, int32_t value) {
  DefaultOrThrow(key);
  LoggingExtensions::SetIntWithLogging(localConfigRepository_, key, value);
}

void ConfigRepository::SetString(const std::string& key, const std::string& value) {
  DefaultOrThrow(key);
  LoggingExtensions::SetStringWithLogging(localConfigRepository_, key, value);
}

void ConfigRepository::RemoveLocalEntry(const std::string& key) {
  DefaultOrThrow(key);
  localConfigRepository_.Remove(key);
}

void ConfigRepository::RemoveLocalEntries() {
  // Goes through the merged defaults, so before Initialize it removes nothing.
  for (const auto& [key, value] : defaultParams_) localConfigRepository_.Remove(key);
}

std::vector<std::string> ConfigRepository::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(defaultParams_.size());
  for (const auto& [key, value] : defaultParams_) keys.push_back(key);
  return keys;
}

std::vector<std::string> ConfigRepository::LocalEntryKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : defaultParams_) {
    // Asks the store directly instead of HasActiveOverride, so a release build also lists
    // overrides that its reads ignore.
    if (localConfigRepository_.HasKey(key)) keys.push_back(key);
  }
  return keys;
}

}  // namespace hv
