/*
 * Forwards both review calls to the PlayStoreService, looked up in the locator at each call, so
 * that service must be registered first.
 */
#include "GameFramework/Review/GFNativeReviewRequesterImplAndroid.h"

#include "Base/Native/PlayStoreService.h"
#include "Base/ServiceLocator.h"

namespace hv {

bool GFNativeReviewRequesterImplAndroid::IsSupportedNativeReviewView() {
  return ServiceLocator::Get<PlayStoreService>()->IsSupportedStoreReview();
}

void GFNativeReviewRequesterImplAndroid::ShowNativeReviewView() {
  ServiceLocator::Get<PlayStoreService>()->RequestStoreReview();
}

}  // namespace hv
