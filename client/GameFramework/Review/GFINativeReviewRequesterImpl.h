#pragma once
// GFINativeReviewRequesterImpl: the platform store's own in-app review flow, where the
// device has one.

namespace hv {

class GFINativeReviewRequesterImpl {
 public:
  virtual ~GFINativeReviewRequesterImpl() = default;
  virtual bool IsSupportedNativeReviewView() = 0;
  // Starts the store's flow without waiting for it.
  virtual void ShowNativeReviewView() = 0;
};

}  // namespace hv
