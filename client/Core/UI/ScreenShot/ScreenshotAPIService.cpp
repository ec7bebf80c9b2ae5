#include "Core/UI/ScreenShot/ScreenshotAPIService.h"

#include <vector>

namespace hv {

engine::Task<proto::ScreenshotListResponse> ScreenshotAPIService::RequestScreenshotsAsync(int pageId,
                                                                                          engine::CancellationToken ct) {
  proto::ScreenshotListRequest request;
  request.set_pageid(pageId);
  return api_->RequestAsync<proto::ScreenshotListResponse>(request, std::move(ct));
}

engine::Task<void> ScreenshotAPIService::Upload(std::shared_ptr<engine::Texture2D> tex, engine::CancellationToken ct) {
  if (!tex) co_return;
  // The pointers, not `this`, cross the waits.
  IMessageDialogPresenter* messages = messages_;
  NetworkService* network = network_;
  proto::ScreenshotUploadRequest request;
  auto asking = api_->RequestAsync<proto::ScreenshotUploadResponse>(request, ct);
  proto::ScreenshotUploadResponse address = co_await asking;
  // A refusal has had its note shown by the request layer; an answer without an
  // address is shown here. Either way nothing is sent and the caller sees a failure.
  if (!address.success()) throw UploadAddressError("The server refused an upload address for the screenshot.");
  if (address.uploadurl().empty()) {
    messages->ShowRawMessageAsync(NoUploadAddressMessage).Forget();
    throw UploadAddressError(NoUploadAddressMessage);
  }
  std::vector<uint8_t> png = tex->EncodeToPNG();
  auto sending = network->UploadByteArrayAsync(address.uploadurl(), std::move(png));
  co_await sending;
}

}  // namespace hv
