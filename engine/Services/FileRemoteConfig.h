#pragma once
// FileRemoteConfig: the desktop remote configuration. Both clients read one JSON file,
// by default "remote-config.json" in the app's persistent data directory:
//
//   {
//     "primary":   { "MinVersionAnd": "120", "FBAbTestId": 3 },
//     "analytics": { "values": { "AdInterval": "45" }, "abTestId": "exp1", "variantId": "B" }
//   }
//
// A missing file means no remote values: the primary fetch succeeds with no keys and
// the analytics configuration is never ready. A file that is not such a document
// fails the primary fetch with FormatException and leaves analytics not ready.
// Values keep the file's key order; strings are taken as they are, other JSON values
// as their JSON text ("true", "45", "1.5").
//
//   engine::RemoteConfigClients::SetPrimary(std::make_shared<engine::FileRemoteConfigClient>(path));
//
// Main thread only; the primary fetch reads the file on a worker thread.

#include "engine/Services/RemoteConfigClient.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The parsed file: key-value pairs in file order.
struct RemoteConfigDocument {
  using Table = std::vector<std::pair<std::string, std::string>>;
  Table primary;
  bool hasAnalytics = false;
  Table analyticsValues;
  std::optional<std::string> abTestId;
  std::optional<std::string> variantId;

  // Throws FormatException for text that is not the document above.
  static RemoteConfigDocument Parse(std::string_view json);
  // Empty when the file does not exist; throws like Parse, or the read's error.
  static RemoteConfigDocument Load(const std::filesystem::path& file);
  static std::filesystem::path DefaultPath();
};

class FileRemoteConfigClient final : public IRemoteConfigClient {
 public:
  // No path: DefaultPath() at each fetch.
  FileRemoteConfigClient() = default;
  explicit FileRemoteConfigClient(std::filesystem::path file) : file_(std::move(file)) {}

  Task<void> FetchAsync() override;
  Task<bool> ActivateAsync() override;
  std::vector<std::string> GetKeys() const override;
  RemoteConfigValue GetValue(std::string_view key) const override;

  struct State {
    std::optional<RemoteConfigDocument::Table> fetched;
    RemoteConfigDocument::Table active;
  };

 private:
  std::optional<std::filesystem::path> file_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class FileAnalyticsRemoteConfig final : public IAnalyticsRemoteConfig {
 public:
  FileAnalyticsRemoteConfig() = default;
  explicit FileAnalyticsRemoteConfig(std::filesystem::path file) : file_(std::move(file)) {}

  std::string ProductName() const override { return "Analytics"; }
  bool IsRemoteConfigReady() override;
  std::optional<std::string> GetValue(std::string_view key, std::string_view defaultText) override;
  std::optional<std::string> GetABTestingId() override;
  std::optional<std::string> GetABTestingVariantId() override;

 private:
  // Reads the file once, at the first question.
  const RemoteConfigDocument& Document();

  std::optional<std::filesystem::path> file_;
  std::optional<RemoteConfigDocument> document_;
};

}  // namespace engine
