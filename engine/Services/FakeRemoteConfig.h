#pragma once
// Scriptable remote-configuration clients for tests. The primary fake keeps the
// "server" values a fetch brings; a fetch and an activation complete at once unless
// the test holds them, then it completes, fails or cancels them by hand.
//
//   auto fake = std::make_shared<engine::FakeRemoteConfigClient>();
//   engine::RemoteConfigClients::SetPrimary(fake);
//   fake->SetServerValue("MinVersionAnd", "120");
//   fake->holdFetch = true;
//   auto fetch = service.FetchAsync();   // pending
//   fake->CompleteFetch();               // the values are fetched, not yet active
//
// Main thread only. Put back the desktop clients with SetPrimary(nullptr) and
// SetAnalytics(nullptr) when the test ends.

#include "engine/Services/RemoteConfigClient.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FakeRemoteConfigClient final : public IRemoteConfigClient {
 public:
  using Table = std::vector<std::pair<std::string, std::string>>;

  // Replaces or appends a value of the server side, kept in the order first set.
  void SetServerValue(const std::string& key, std::string text) {
    for (auto& [k, v] : server_) {
      if (k == key) {
        v = std::move(text);
        return;
      }
    }
    server_.emplace_back(key, std::move(text));
  }

  Task<void> FetchAsync() override {
    ++fetchCount;
    if (!holdFetch) {
      fetched_ = server_;
      return CompletedTask();
    }
    pendingFetches_.emplace_back();
    return pendingFetches_.back().GetTask();
  }
  Task<bool> ActivateAsync() override {
    ++activateCount;
    if (!holdActivation) return FromResult(Activate());
    pendingActivations_.emplace_back();
    return pendingActivations_.back().GetTask();
  }
  std::vector<std::string> GetKeys() const override {
    std::vector<std::string> keys;
    for (const auto& [k, v] : active_) keys.push_back(k);
    return keys;
  }
  RemoteConfigValue GetValue(std::string_view key) const override {
    for (const auto& [k, v] : active_) {
      if (k == key) return RemoteConfigValue(v, RemoteConfigValueSource::Remote);
    }
    return {};
  }

  /* HELD CALLS, oldest first */
  void CompleteFetch() {
    fetched_ = server_;
    TakeFetch().TrySetResult();
  }
  void FailFetch(std::exception_ptr error) { TakeFetch().TrySetException(std::move(error)); }
  void CancelFetch() { TakeFetch().TrySetCanceled(); }
  void CompleteActivation() {
    const bool changed = Activate();
    TakeActivation().TrySetResult(changed);
  }
  void FailActivation(std::exception_ptr error) { TakeActivation().TrySetException(std::move(error)); }

  bool holdFetch = false;
  bool holdActivation = false;
  int fetchCount = 0;
  int activateCount = 0;

 private:
  bool Activate() {
    if (!fetched_) return false;
    const bool changed = *fetched_ != active_;
    active_ = *fetched_;
    return changed;
  }
  TaskCompletionSource<void> TakeFetch() {
    if (pendingFetches_.empty()) throw InvalidOperationException("no fetch is held");
    auto tcs = pendingFetches_.front();
    pendingFetches_.pop_front();
    return tcs;
  }
  TaskCompletionSource<bool> TakeActivation() {
    if (pendingActivations_.empty()) throw InvalidOperationException("no activation is held");
    auto tcs = pendingActivations_.front();
    pendingActivations_.pop_front();
    return tcs;
  }

  Table server_;
  std::optional<Table> fetched_;
  Table active_;
  std::deque<TaskCompletionSource<void>> pendingFetches_;
  std::deque<TaskCompletionSource<bool>> pendingActivations_;
};

class FakeAnalyticsRemoteConfig final : public IAnalyticsRemoteConfig {
 public:
  std::string ProductName() const override { return productName; }
  bool IsRemoteConfigReady() override { return ready; }
  std::optional<std::string> GetValue(std::string_view key, std::string_view defaultText) override {
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::string(defaultText);
    return it->second;
  }
  std::optional<std::string> GetABTestingId() override { return abTestId; }
  std::optional<std::string> GetABTestingVariantId() override { return variantId; }

  std::string productName = "Analytics";
  bool ready = false;
  // A key mapped to none answers with no text at all.
  std::map<std::string, std::optional<std::string>> values;
  std::optional<std::string> abTestId;
  std::optional<std::string> variantId;
};

}  // namespace engine
