#pragma once
// GFNativeReviewRequesterImplAndroid: the store review flow over PlayStoreService.

#include "GameFramework/Review/GFINativeReviewRequesterImpl.h"

namespace hv {

class GFNativeReviewRequesterImplAndroid final : public GFINativeReviewRequesterImpl {
 public:
  bool IsSupportedNativeReviewView() override;
  void ShowNativeReviewView() override;
};

}  // namespace hv
