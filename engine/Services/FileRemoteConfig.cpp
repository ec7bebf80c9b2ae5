/*
 * Turns one JSON file into key-value tables and serves them to two clients. The primary client
 * reads on a pool thread into state_->fetched, and its lookups see those values after
 * ActivateAsync has copied them to state_->active. The analytics client has no such steps: its
 * first question loads the document, on the calling thread, and later ones reuse it.
 */
#include "engine/Services/FileRemoteConfig.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/JsonErrors.h"
#include "engine/Storage/DataRoot.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A string is taken without its quotes, which dump() would add: "120" gives 120, and the number 3
// gives 3. A null inside a table becomes the text null.
std::string ValueText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

RemoteConfigDocument::Table ReadTable(const Json& object, const char* name) {
  if (!object.is_object()) throw FormatException(std::string("remote configuration: \"") + name + "\" is not an object");
  RemoteConfigDocument::Table table;
  for (const auto& [key, value] : object.items()) table.emplace_back(key, ValueText(value));
  return table;
}

std::optional<std::string> ReadText(const Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return ValueText(*it);
}

}  // namespace

RemoteConfigDocument RemoteConfigDocument::Parse(std::string_view json) {
  Json root;
  try {
    root = Json::parse(json);
  } catch (const Json::exception& e) {
    throw FormatException("remote configuration: not a JSON text " + DescribeJsonParseError(e));
  }
  if (!root.is_object()) throw FormatException("remote configuration: the document is not an object");
  RemoteConfigDocument doc;
  if (auto it = root.find("primary"); it != root.end()) doc.primary = ReadTable(*it, "primary");
  if (auto it = root.find("analytics"); it != root.end()) {
    if (!it->is_object()) throw FormatException("remote configuration: \"analytics\" is not an object");
    // The section's presence alone decides readiness, so an empty "analytics" object is ready with
    // no values.
    doc.hasAnalytics = true;
    if (auto values = it->find("values"); values != it->end()) doc.analyticsValues = ReadTable(*values, "values");
    doc.abTestId = ReadText(*it, "abTestId");
    doc.variantId = ReadText(*it, "variantId");
  }
  return doc;
}

RemoteConfigDocument RemoteConfigDocument::Load(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code this call does not throw; a file whose status cannot be read gives false
  // and counts as missing.
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOException("remote configuration: cannot open " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

std::filesystem::path RemoteConfigDocument::DefaultPath() { return DataRoot::PersistentPath() / "remote-config.json"; }

/* PRIMARY */

namespace {
// Owns nothing but its arguments, so the client may be dropped while the worker reads.
Task<void> FetchInto(std::filesystem::path file, std::shared_ptr<FileRemoteConfigClient::State> state) {
  auto read = RunOnThreadPool([file] { return RemoteConfigDocument::Load(file).primary; });
  RemoteConfigDocument::Table table = co_await read;
  // Reached after a successful read only: a failure is rethrown by the co_await and leaves the
  // previously fetched table in place.
  state->fetched = std::move(table);
}
}  // namespace

Task<void> FileRemoteConfigClient::FetchAsync() {
  return FetchInto(file_ ? *file_ : RemoteConfigDocument::DefaultPath(), state_);
}

Task<bool> FileRemoteConfigClient::ActivateAsync() {
  if (!state_->fetched) return FromResult(false);
  // The comparison includes order, so the same pairs in another order count as a change. The
  // fetched table is kept, so activating twice after one fetch gives false the second time.
  const bool changed = *state_->fetched != state_->active;
  state_->active = *state_->fetched;
  return FromResult(changed);
}

std::vector<std::string> FileRemoteConfigClient::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(state_->active.size());
  for (const auto& [key, value] : state_->active) keys.push_back(key);
  return keys;
}

RemoteConfigValue FileRemoteConfigClient::GetValue(std::string_view key) const {
  for (const auto& [k, value] : state_->active) {
    if (k == key) return RemoteConfigValue(value, RemoteConfigValueSource::Remote);
  }
  return {};
}

/* ANALYTICS */

const RemoteConfigDocument& FileAnalyticsRemoteConfig::Document() {
  if (!document_) {
    const std::filesystem::path file = file_ ? *file_ : RemoteConfigDocument::DefaultPath();
    try {
      document_ = RemoteConfigDocument::Load(file);
    } catch (const std::exception& e) {
      Debug::LogWarning("Analytics remote configuration not loaded: {}", e.what());
      // The empty document is kept like a loaded one, so a failed read is logged once, is not
      // retried, and every key then gets its default.
      document_.emplace();
    }
  }
  return *document_;
}

bool FileAnalyticsRemoteConfig::IsRemoteConfigReady() { return Document().hasAnalytics; }

std::optional<std::string> FileAnalyticsRemoteConfig::GetValue(std::string_view key, std::string_view defaultText) {
  for (const auto& [k, value] : Document().analyticsValues) {
    // A key present with empty text returns that text; the default stands in for absent keys only.
    if (k == key) return value;
  }
  return std::string(defaultText);
}

std::optional<std::string> FileAnalyticsRemoteConfig::GetABTestingId() { return Document().abTestId; }

std::optional<std::string> FileAnalyticsRemoteConfig::GetABTestingVariantId() { return Document().variantId; }

}  // namespace engine
