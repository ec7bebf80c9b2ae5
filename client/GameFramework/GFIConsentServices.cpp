#include "GameFramework/GFIConsentServices.h"

#include "GameFramework/Review/ReviewRequester.h"
#include "GameFramework/Review/ReviewService.h"

#include <memory>

namespace hv {

GFIConsentServices& GFIConsentServices::Current() {
  if (auto* service = ServiceLocator::Get<GFIConsentServices>()) return *service;
  auto* standIn = new GFConsentServicesStandIn();
  ServiceLocator::Add<GFIConsentServices>(standIn);
  return *standIn;
}

engine::Task<void> GFIConsentServices::RequestReviewAsync() {
  auto request = ServiceLocator::Get<ReviewService>()->RequestAsync(std::make_shared<ReviewRequester>());
  co_await request;
}

}  // namespace hv
