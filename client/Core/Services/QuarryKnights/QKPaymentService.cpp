/*
 * Turns each wallet, ad reward, shop and gacha call into one typed request for ProtoAPIService.
 * Every method goes through the Send template; listing and status calls pass an empty request,
 * while purchases and draws fill in one id first. No method awaits anything, so the caller gets
 * the API's own task and the services keep no state between calls.
 */
#include "Core/Services/QuarryKnights/QKPaymentService.h"

#include "Core/Services/Network/ProtoAPIService.h"

namespace hv {

namespace {

// Response can't be deduced, so callers name it, and nothing here checks that it belongs to the
// request passed in. This is a plain function, not a coroutine: the request reference only has to
// last until RequestAsync has returned its task.
template <class Response>
engine::Task<Response> Send(ProtoAPIService& api, const google::protobuf::Message& request, engine::CancellationToken ct) {
  // The request is copied into the envelope before the first suspension.
  return api.RequestAsync<Response>(request, std::move(ct));
}

}  // namespace

engine::Task<proto::WalletBalanceGetResponse> QKPaymentService::GetWalletAsync(engine::CancellationToken ct) {
  return Send<proto::WalletBalanceGetResponse>(*api_, proto::WalletBalanceGetRequest(), std::move(ct));
}

engine::Task<proto::AdRewardReceiveGemResponse> QKPaymentService::ReceiveAdRewardGemAsync(
    engine::CancellationToken ct) {
  return Send<proto::AdRewardReceiveGemResponse>(*api_, proto::AdRewardReceiveGemRequest(), std::move(ct));
}

engine::Task<proto::AdRewardStatusResponse> QKPaymentService::GetAdRewardStatusAsync(engine::CancellationToken ct) {
  return Send<proto::AdRewardStatusResponse>(*api_, proto::AdRewardStatusRequest(), std::move(ct));
}

engine::Task<proto::ShopEmoteListResponse> QKPaymentService::GetShopEmoteList(engine::CancellationToken ct) {
  return Send<proto::ShopEmoteListResponse>(*api_, proto::ShopEmoteListRequest(), std::move(ct));
}

engine::Task<proto::ShopEmotePurchaseResponse> QKPaymentService::PurchaseShopEmote(std::string emoteId,
                                                                                   engine::CancellationToken ct) {
  // This local ends when the method returns, which can be before the answer arrives, so it depends
  // on the copy made in Send.
  proto::ShopEmotePurchaseRequest request;
  request.set_emoteid(std::move(emoteId));
  return Send<proto::ShopEmotePurchaseResponse>(*api_, request, std::move(ct));
}

engine::Task<proto::ShopWorkerListResponse> QKPaymentService::GetShopWorkerList(engine::CancellationToken ct) {
  return Send<proto::ShopWorkerListResponse>(*api_, proto::ShopWorkerListRequest(), std::move(ct));
}

engine::Task<proto::ShopWorkerPurchaseResponse> QKPaymentService::PurchaseWorkerAsync(std::string workerId,
                                                                                      engine::CancellationToken ct) {
  proto::ShopWorkerPurchaseRequest request;
  request.set_workerid(std::move(workerId));
  return Send<proto::ShopWorkerPurchaseResponse>(*api_, request, std::move(ct));
}

engine::Task<proto::GachaListResponse> QKGachaService::GetGachaTypeListAsync(engine::CancellationToken ct) {
  return Send<proto::GachaListResponse>(*api_, proto::GachaListRequest(), std::move(ct));
}

engine::Task<proto::GachaExecuteResponse> QKGachaService::DrawGachaAsync(std::string gachaId,
                                                                         engine::CancellationToken ct) {
  proto::GachaExecuteRequest request;
  // The id was taken by value and is moved from here, so don't read gachaId after this line.
  request.set_gachaid(std::move(gachaId));
  return Send<proto::GachaExecuteResponse>(*api_, request, std::move(ct));
}

}  // namespace hv
