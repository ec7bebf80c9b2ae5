#pragma once
// IAppStore: the app store that sells the paid gem packs. PurchaseAsync has the user pay
// for a product at the store and gives the store's receipt of the payment, which the game
// server redeems for the pack (once); none when the store refused, with the reason
// logged. DevelopmentAppStore is the development server's store ("/store/"), at the
// address of the development API server; a platform's store binding replaces it.
//
//   auto paying = store->PurchaseAsync("gem-100", ct);
//   std::optional<std::string> receipt = co_await paying;
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <optional>
#include <string>

namespace hv {

class IAppStore : public virtual IServiceBase {
 public:
  virtual engine::Task<std::optional<std::string>> PurchaseAsync(std::string productId,
                                                                 engine::CancellationToken ct = {}) = 0;
};

class DevelopmentAppStore final : public Service<DevelopmentAppStore>, public IAppStore {
 public:
  using Dependencies = engine::Deps<AppService<NetworkService>>;
  explicit DevelopmentAppStore(NetworkService* network) : network_(network) {}

  engine::Task<std::optional<std::string>> PurchaseAsync(std::string productId, engine::CancellationToken ct) override;
  // "<server>/store/purchase" for the development API address "<server>/api".
  static std::string PurchaseUrl();

 private:
  NetworkService* network_;
};

}  // namespace hv
