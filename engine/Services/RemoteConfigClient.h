#pragma once
// Remote configuration outside services: the primary remote-configuration client
// (values fetched on request, then activated) and the remote configuration of the
// analytics service (values it obtains by itself; the app only asks whether they are
// ready). Each is an interface shaped by what the app calls; the app reaches the
// current instance through RemoteConfigClients, which defaults to the desktop
// implementations of FileRemoteConfig.h and which tests replace with the fakes of
// FakeRemoteConfig.h.
//
//   auto client = engine::RemoteConfigClients::Primary();
//   co_await client->FetchAsync();
//   co_await client->ActivateAsync();
//   for (const auto& key : client->GetKeys()) Use(key, client->GetValue(key).StringValue());
//
// Main thread only. Hold the shared pointer across an await: SetPrimary may swap the
// current client meanwhile.

#include "engine/Async/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a value came from: none at all (the empty static value), the client's own
// defaults, or the fetched remote data.
enum class RemoteConfigValueSource { Static = 0, Default = 1, Remote = 2 };

// One value of the primary client, with its readings. The readings that cannot take
// the text throw FormatException (boolean, integer, real) or OverflowException.
class RemoteConfigValue {
 public:
  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, RemoteConfigValueSource source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  std::vector<uint8_t> Bytes() const { return {text_.begin(), text_.end()}; }
  RemoteConfigValueSource Source() const { return source_; }
  // "true"/"false" in any case, "1"/"0"; the empty text is false.
  bool BooleanValue() const;
  // Decimal text within 64 bits; the empty text is 0.
  int64_t LongValue() const;
  // Decimal or exponent text; the empty text is 0.
  double DoubleValue() const;

  bool operator==(const RemoteConfigValue&) const = default;

 private:
  std::string text_;
  RemoteConfigValueSource source_ = RemoteConfigValueSource::Static;
};

class IRemoteConfigClient {
 public:
  virtual ~IRemoteConfigClient() = default;
  // Fetches the values; they take effect only at the next ActivateAsync.
  virtual Task<void> FetchAsync() = 0;
  // Makes the fetched values current; true when that changed anything.
  virtual Task<bool> ActivateAsync() = 0;
  // The keys that have a current value, in the order the client keeps them.
  virtual std::vector<std::string> GetKeys() const = 0;
  // The current value of a key; the empty static value when it has none.
  virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

class IAnalyticsRemoteConfig {
 public:
  virtual ~IAnalyticsRemoteConfig() = default;
  // The analytics product's shown name.
  virtual std::string ProductName() const = 0;
  virtual bool IsRemoteConfigReady() = 0;
  // The key's value text; `defaultText` when the service has no value for the key.
  // None when the service gives no text at all.
  virtual std::optional<std::string> GetValue(std::string_view key, std::string_view defaultText) = 0;
  virtual std::optional<std::string> GetABTestingId() = 0;
  virtual std::optional<std::string> GetABTestingVariantId() = 0;
};

// The current clients. Setting none goes back to the desktop implementations, which
// read "remote-config.json" in the app's persistent data directory.
class RemoteConfigClients {
 public:
  static std::shared_ptr<IRemoteConfigClient> Primary();
  static void SetPrimary(std::shared_ptr<IRemoteConfigClient> client);
  static std::shared_ptr<IAnalyticsRemoteConfig> Analytics();
  static void SetAnalytics(std::shared_ptr<IAnalyticsRemoteConfig> client);
};

}  // namespace engine
