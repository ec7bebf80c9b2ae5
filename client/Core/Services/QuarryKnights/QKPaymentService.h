#pragma once
// QKPaymentService and QKGachaService: the fortress game's economy requests. Each call
// builds its request, sends it through ProtoAPIService and returns the response as the
// server gave it, also when `success` is false (the API client has then shown the
// note); transport and parse failures reach the caller as exceptions. Nothing is
// retried. The token is the caller's: its cancellation aborts the request.
//
//   auto* payment = hv::ServiceLocator::Get<hv::QKPaymentService>();
//   auto fetching = payment->GetWalletAsync(ct);
//   proto::WalletBalanceGetResponse wallet = co_await fetching;
//
// Main thread only; calls may overlap.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-ad-reward.pb.h"
#include "qk-gacha.pb.h"
#include "qk-shop-emote.pb.h"
#include "qk-shop-worker.pb.h"
#include "qk-wallet.pb.h"

#include <string>

namespace hv {

class QKPaymentService final : public Service<QKPaymentService> {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit QKPaymentService(ProtoAPIService* api) : api_(api) {}

  engine::Task<proto::WalletBalanceGetResponse> GetWalletAsync(engine::CancellationToken ct = {});
  // Granted by the server only against the reservation WatchAdsService made for GEM_FREE.
  engine::Task<proto::AdRewardReceiveGemResponse> ReceiveAdRewardGemAsync(engine::CancellationToken ct = {});
  engine::Task<proto::AdRewardStatusResponse> GetAdRewardStatusAsync(engine::CancellationToken ct = {});
  engine::Task<proto::ShopEmoteListResponse> GetShopEmoteList(engine::CancellationToken ct = {});
  engine::Task<proto::ShopEmotePurchaseResponse> PurchaseShopEmote(std::string emoteId,
                                                                   engine::CancellationToken ct = {});
  engine::Task<proto::ShopWorkerListResponse> GetShopWorkerList(engine::CancellationToken ct = {});
  engine::Task<proto::ShopWorkerPurchaseResponse> PurchaseWorkerAsync(std::string workerId,
                                                                      engine::CancellationToken ct = {});

 private:
  ProtoAPIService* api_;
};

class QKGachaService final : public Service<QKGachaService> {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit QKGachaService(ProtoAPIService* api) : api_(api) {}

  engine::Task<proto::GachaListResponse> GetGachaTypeListAsync(engine::CancellationToken ct = {});
  engine::Task<proto::GachaExecuteResponse> DrawGachaAsync(std::string gachaId, engine::CancellationToken ct = {});

 private:
  ProtoAPIService* api_;
};

}  // namespace hv
