#pragma once
// PrimaryRemoteConfigService: wraps the primary remote-configuration client. The app
// fetches it once per launch; reads see the fetched values only after they were
// fetched and activated, and only while UseRemoteData is on. Every fetch publishes
// all of the client's parameters on OnFetched, which replays them to later
// subscribers.
//
//   auto* primary = hv::ServiceLocator::Get<hv::PrimaryRemoteConfigService>();
//   primary->FetchAsync().Forget();
//   int32_t id = primary->GetInt("FBAbTestId", hv::ConfigValue("0"));
//
// Main thread only. A fetch still running when the service is destroyed ends as
// cancelled, touching nothing.

#include "Base/ServiceLocator.h"
#include "RemoteConfig/ConfigValue.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Services/RemoteConfigClient.h"

#include <functional>
#include <string>

namespace hv {

class PrimaryRemoteConfigParameter {
 public:
  PrimaryRemoteConfigParameter(std::string key, engine::RemoteConfigValue value)
      : key_(std::move(key)), value_(std::move(value)) {}
  const std::string& Key() const { return key_; }
  const engine::RemoteConfigValue& Value() const { return value_; }

 private:
  std::string key_;
  engine::RemoteConfigValue value_;
};

class PrimaryRemoteConfigService : public BehaviourService<PrimaryRemoteConfigService> {
 public:
  static constexpr bool UseRemoteDataDefault = true;

  void Initialize();

  /* FETCH */
  // False without fetching when remote data is off; the client's failure otherwise.
  engine::Task<bool> FetchAsync();
  engine::Task<bool> Fetch();
  engine::Task<void> ActivateFetchedAsync();
  void ActiveFetched();

  /* STATE */
  bool ExistKey(const std::string& key) const;
  bool IsFetchedAndActivated() const { return isFetched_ && isActivated_; }
  bool IsRemoteDataReady(const std::string& key) const;
  bool UseRemoteData() const { return useRemoteData_; }
  void SetUseRemoteData(bool value) { useRemoteData_ = value; }

  /* READS: the default, converted, unless the key's remote value is ready */
  bool GetBool(const std::string& key, const ConfigValue& defaultValue);
  // The remote integer's low 32 bits.
  int32_t GetInt(const std::string& key, const ConfigValue& defaultValue);
  double GetDouble(const std::string& key, const ConfigValue& defaultValue);
  std::string GetString(const std::string& key, const ConfigValue& defaultValue);
  template <class T>
  bool TryGetRemoteValue(const std::string& key, T& value,
                         const std::function<T(const engine::RemoteConfigValue&)>& converter) {
    if (!useRemoteData_) {
      value = T{};
      return false;
    }
    value = converter(engine::RemoteConfigClients::Primary()->GetValue(key));
    return true;
  }

  /* STREAM */
  engine::ReplaySubject<PrimaryRemoteConfigParameter> OnFetched;
  engine::Observable<PrimaryRemoteConfigParameter> OnFetchedAsObservable() const { return OnFetched.AsObservable(); }

 protected:
  void OnCreate() override { Initialize(); }

 private:
  template <class T>
  T Read(const std::string& key, const std::function<T()>& fromDefault,
         const std::function<T(const engine::RemoteConfigValue&)>& converter);

  bool isInitialized_ = false;
  bool isFetched_ = false;
  bool isActivated_ = false;
  bool useRemoteData_ = UseRemoteDataDefault;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::PrimaryRemoteConfigService, "Halvern.RemoteConfig.PrimaryRemoteConfigService",
                     "PrimaryRemoteConfigService")
