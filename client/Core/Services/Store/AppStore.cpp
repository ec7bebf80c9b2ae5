/*
 * Posts the product id to the development server as JSON and reads the receipt out of the answer.
 * A failed request or an answer without a receipt is logged and gives no value, while cancellation
 * passes through to the caller.
 */
#include "Core/Services/Store/AppStore.h"

#include "Core/Records/Server/Domain.h"

#include "engine/Core/Debug.h"

#include <nlohmann/json.hpp>

namespace hv {

std::string DevelopmentAppStore::PurchaseUrl() {
  std::string base = Domain::DevelopApiServer();
  if (base.ends_with("/api")) base.resize(base.size() - 4);
  return base + "/store/purchase";
}

engine::Task<std::optional<std::string>> DevelopmentAppStore::PurchaseAsync(std::string productId,
                                                                           engine::CancellationToken ct) {
  NetworkService* network = network_;
  std::string answer;
  try {
    auto posting = network->Post(PurchaseUrl(), nlohmann::json{{"productId", productId}}.dump(), ct);
    answer = co_await posting;
  } catch (const engine::OperationCanceledException&) {
    // Rethrown ahead of the general handler, so that a cancelled purchase is not logged and
    // reported as a failed one.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("store: the purchase of '{}' failed: {}", productId, e.what());
    co_return std::nullopt;
  }
  // With exceptions turned off, malformed JSON gives a discarded value, which fails the is_object
  // test below.
  const auto json = nlohmann::json::parse(answer, nullptr, false);
  const auto receipt = json.is_object() ? json.find("receipt") : json.end();
  if (!json.is_object() || receipt == json.end() || !receipt->is_string() || receipt->get<std::string>().empty()) {
    engine::Debug::LogWarning("store: the purchase of '{}' gave no receipt", productId);
    co_return std::nullopt;
  }
  co_return receipt->get<std::string>();
}

}  // namespace hv
