/*
 * Sends the shop's requests through the API client. The lineup fetch and the plain purchase hand
 * back the client's task directly, while the pack purchase is a coroutine with two steps: the
 * store's receipt first, then the game server's answer to it.
 */
#include "Core/Shops/Shop/ShopLineupService.h"

#include <memory>

namespace hv {

engine::Task<proto::ShopLineupResponse> ShopLineupService::GetLineupAsync(engine::CancellationToken ct) {
  proto::ShopLineupRequest request;
  return api_->RequestAsync<proto::ShopLineupResponse>(request, std::move(ct));
}

engine::Task<proto::ShopItemPurchaseResponse> ShopLineupService::PurchaseAsync(std::string itemId,
                                                                              engine::CancellationToken ct) {
  proto::ShopItemPurchaseRequest request;
  request.set_itemid(std::move(itemId));
  return api_->RequestAsync<proto::ShopItemPurchaseResponse>(request, std::move(ct));
}

engine::Task<proto::ShopItemPurchaseResponse> ShopLineupService::PurchasePackAsync(std::string itemId,
                                                                                  engine::CancellationToken ct) {
  // Copied before the first co_await, so the code after it reads no member of the service.
  ProtoAPIService* api = api_;
  std::optional<std::string> receipt;
  if (store_ != nullptr) {
    // itemId and ct are still needed for the redeeming request, so they are moved only there.
    auto paying = store_->PurchaseAsync(itemId, ct);
    receipt = co_await paying;
  }
  // Also reached when there is no store; the game server is then not asked.
  if (!receipt) {
    proto::ShopItemPurchaseResponse refused;
    refused.set_note("the store did not sell this pack");
    co_return refused;
  }
  proto::ShopItemPurchaseRequest request;
  request.set_itemid(std::move(itemId));
  request.set_receipt(std::move(*receipt));
  auto settling = api->RequestAsync<proto::ShopItemPurchaseResponse>(request, std::move(ct));
  co_return co_await settling;
}

}  // namespace hv
