#include "RemoteConfig/PrimaryRemoteConfigService.h"

#include <algorithm>

namespace hv {

void PrimaryRemoteConfigService::Initialize() {
  if (isInitialized_) return;
  isFetched_ = false;
  isActivated_ = false;
  isInitialized_ = true;
  useRemoteData_ = UseRemoteDataDefault;
}

engine::Task<bool> PrimaryRemoteConfigService::FetchAsync() {
  if (!useRemoteData_) co_return false;
  // The service is an engine object: once it is destroyed the fetch must not touch it.
  const engine::CancellationToken token = DestroyToken();
  const auto client = engine::RemoteConfigClients::Primary();
  auto fetch = client->FetchAsync();
  co_await fetch;
  token.ThrowIfCancellationRequested();
  isFetched_ = true;
  auto activate = ActivateFetchedAsync();
  co_await activate;
  token.ThrowIfCancellationRequested();
  for (const auto& key : client->GetKeys()) {
    OnFetched.OnNext(PrimaryRemoteConfigParameter(key, client->GetValue(key)));
  }
  co_return true;
}

engine::Task<bool> PrimaryRemoteConfigService::Fetch() {
  auto fetch = FetchAsync();
  const bool fetched = co_await fetch;
  co_return fetched;
}

engine::Task<void> PrimaryRemoteConfigService::ActivateFetchedAsync() {
  const engine::CancellationToken token = DestroyToken();
  const auto client = engine::RemoteConfigClients::Primary();
  // Whether anything new was activated does not matter here.
  auto activate = client->ActivateAsync();
  co_await activate;
  token.ThrowIfCancellationRequested();
  isActivated_ = true;
}

void PrimaryRemoteConfigService::ActiveFetched() { ActivateFetchedAsync().Forget(); }

bool PrimaryRemoteConfigService::ExistKey(const std::string& key) const {
  const auto keys = engine::RemoteConfigClients::Primary()->GetKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool PrimaryRemoteConfigService::IsRemoteDataReady(const std::string& key) const {
  return useRemoteData_ && isFetched_ && isActivated_ && ExistKey(key);
}

template <class T>
T PrimaryRemoteConfigService::Read(const std::string& key, const std::function<T()>& fromDefault,
                                   const std::function<T(const engine::RemoteConfigValue&)>& converter) {
  if (!IsRemoteDataReady(key)) return fromDefault();
  T value{};
  TryGetRemoteValue<T>(key, value, converter);
  return value;
}

bool PrimaryRemoteConfigService::GetBool(const std::string& key, const ConfigValue& defaultValue) {
  return Read<bool>(
      key, [&] { return defaultValue.AsBool(); }, [](const engine::RemoteConfigValue& v) { return v.BooleanValue(); });
}

int32_t PrimaryRemoteConfigService::GetInt(const std::string& key, const ConfigValue& defaultValue) {
  return Read<int32_t>(
      key, [&] { return defaultValue.AsInt(); },
      [](const engine::RemoteConfigValue& v) { return static_cast<int32_t>(v.LongValue()); });
}

double PrimaryRemoteConfigService::GetDouble(const std::string& key, const ConfigValue& defaultValue) {
  return Read<double>(
      key, [&] { return defaultValue.AsDouble(); }, [](const engine::RemoteConfigValue& v) { return v.DoubleValue(); });
}

std::string PrimaryRemoteConfigService::GetString(const std::string& key, const ConfigValue& defaultValue) {
  return Read<std::string>(
      key, [&] { return defaultValue.AsText(); }, [](const engine::RemoteConfigValue& v) { return v.StringValue(); });
}

}  // namespace hv
