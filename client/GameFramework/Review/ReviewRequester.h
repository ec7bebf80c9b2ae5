#pragma once
// ReviewRequester: the framework's review request: the store's in-app review where the
// device has it, else the framework's review dialog, whose OK opens the app's review
// page in the store. One requester per request.
//
//   auto requester = std::make_shared<hv::ReviewRequester>();   // the framework's review dialog
//   co_await hv::ServiceLocator::Get<hv::ReviewService>()->RequestAsync(requester);
//
// Main thread only.

#include "GameFramework/GFAppIconTextureLoader.h"
#include "GameFramework/Review/GFINativeReviewRequesterImpl.h"
#include "GameFramework/Review/GFIReviewDialogPresenter.h"
#include "GameFramework/Review/IGFRequester.h"

#include <memory>
#include <string>

namespace hv {

class ReviewRequester : public GFIReviewRequester {
 public:
  // The store flow over PlayStoreService, else GFReviewDialog through the dialog service.
  ReviewRequester();
  // The given fallback dialog; without one the fallback answers false.
  explicit ReviewRequester(std::shared_ptr<GFIReviewDialogPresenter> reviewDialog);

  // The store's flow never says whether a review was written, so it answers false.
  engine::Task<bool> RequestAsync() override;

  // The icon loader's address.
  const std::string& AppIconTextureAddress() const override { return IconTextureLoader->IconTextureAddress(); }
  void SetAppIconTextureAddress(std::string address) override {
    IconTextureLoader->SetIconTextureAddress(std::move(address));
  }

  std::shared_ptr<GFINativeReviewRequesterImpl> NativeReviewRequesterImpl;
  std::shared_ptr<GFAppIconTextureLoader> IconTextureLoader;
  std::shared_ptr<GFIReviewDialogPresenter> ReviewDialog;
};

}  // namespace hv
