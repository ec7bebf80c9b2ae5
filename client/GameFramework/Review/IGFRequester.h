#pragma once
// IGFRequester: something that asks the user for something and tells whether they went
// on to do it; GFIReviewRequester is the review request, which shows the app icon.

#include "engine/Async/Task.h"

#include <string>

namespace hv {

class IGFRequester {
 public:
  virtual ~IGFRequester() = default;
  // True when the user went on to review.
  virtual engine::Task<bool> RequestAsync() = 0;
};

class GFIReviewRequester : public IGFRequester {
 public:
  virtual const std::string& AppIconTextureAddress() const = 0;
  virtual void SetAppIconTextureAddress(std::string address) = 0;
};

}  // namespace hv
