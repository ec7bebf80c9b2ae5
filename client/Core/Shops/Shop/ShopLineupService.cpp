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

}  // namespace hv
