#pragma once
// ConfigRepository: merges the settings groups into one table of defaults, sources
// and use-remote flags, and on every read picks the key's reader: its local override
// (development builds only), else its remote source when remote data is on and the
// key may read it, else its built-in default.
//
//   hv::ConfigRepository repo;
//   repo.Initialize();
//   int32_t seconds = repo.GetInt("AdInterval");
//   repo.SetInt("AdInterval", 5);       // a local override
//
// Main thread only. A key no group defines throws HVRemoteConfigException on every
// read, write and removal; a text that does not fit the asked type throws
// engine::FormatException or engine::OverflowException.

#include "RemoteConfig/ConfigValue.h"
#include "RemoteConfig/IConfigReader.h"
#include "RemoteConfig/LocalConfigRepository.h"
#include "RemoteConfig/OrderedTable.h"
#include "RemoteConfig/RemoteType.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class ConfigRepository {
 public:
  ConfigRepository();

  // Rebuilds the merged tables from the groups. A key in two groups throws
  // engine::ArgumentException and leaves the tables empty.
  void Initialize();

  /* READS */
  bool GetBool(const std::string& key);
  int32_t GetInt(const std::string& key);
  std::string GetString(const std::string& key);

  /* LOCAL OVERRIDES */
  void SetBool(const std::string& key, bool value);
  void SetInt(const std::string& key, int32_t value);
  void SetString(const std::string& key, const std::string& value);
  void RemoveLocalEntry(const std::string& key);
  // Removes the overrides of the defined keys, and no other entry.
  void RemoveLocalEntries();

  /* VIEWS */
  const OrderedTable<ConfigValue>& DefaultParams() const { return defaultParams_; }
  const OrderedTable<RemoteType>& RemoteTypes() const { return remoteTypes_; }
  const OrderedTable<bool>& UseRemoteFlags() const { return useRemoteFlags_; }
  std::vector<std::string> Keys() const;
  std::vector<std::string> LocalEntryKeys() const;
  bool UseRemoteData() const { return useRemoteData_; }
  void SetUseRemoteData(bool value) { useRemoteData_ = value; }

  // The source the next read of `key` uses.
  RemoteType GetRemoteTypeByKey(const std::string& key) const;

 private:
  void LoadSettings();
  void LoadCommonSettings();
  void LoadPacakgeSettings();
  void LoadAppSettings();
  bool TryGetDefaultValue(const std::string& key, ConfigValue& value) const;
  const ConfigValue& DefaultOrThrow(const std::string& key) const;
  bool HasActiveOverride(const std::string& key) const;
  IConfigReader& GetRemoteConfigReaderByRemoteType(RemoteType type);
  IConfigReader& ReaderFor(const std::string& key, RemoteType& type);

  std::unique_ptr<IConfigReader> primaryRemoteConfigReader_;
  std::unique_ptr<IConfigReader> analyticsRemoteConfigReader_;
  std::unique_ptr<IConfigReader> defaultsOnlyReader_;  // a release build's reader of local keys
  LocalConfigRepository localConfigRepository_;
  OrderedTable<RemoteType> remoteTypes_;
  OrderedTable<bool> useRemoteFlags_;
  OrderedTable<ConfigValue> defaultParams_;
  OrderedTable<ConfigValue> packageDefaultParams_;
  OrderedTable<int32_t> packageRemoteTypes_;
  OrderedTable<bool> packageUseRemoteFlags_;
  OrderedTable<ConfigValue> appDefaultParams_;
  OrderedTable<int32_t> appRemoteTypes_;
  OrderedTable<bool> appUseRemoteFlags_;
  bool useRemoteData_ = true;
};

}  // namespace hv
