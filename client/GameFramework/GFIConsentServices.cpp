/*
 * Implements the interface's only flow with a default body, giving ReviewService a new
 * ReviewRequester for each request.
 */
#include "GameFramework/GFIConsentServices.h"

#include "GameFramework/Review/ReviewRequester.h"
#include "GameFramework/Review/ReviewService.h"

#include <memory>

namespace hv {

engine::Task<void> GFIConsentServices::RequestReviewAsync() {
  auto request = ServiceLocator::Get<ReviewService>()->RequestAsync(std::make_shared<ReviewRequester>());
  co_await request;
}

}  // namespace hv
