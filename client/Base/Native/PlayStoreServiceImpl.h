#pragma once
// PlayStoreServiceImpl: the store's in-app review API (request a review flow, then
// launch it), and the desktop's, which logs and counts the reviews it would show.

#include "engine/Async/Task.h"

#include <cstdint>

namespace hv {

// The store's answers to a review-flow request.
enum class ReviewErrorCode : int32_t {
  NoError = 0,
  ErrorRequestingFlow = 1,
  ErrorLaunchingFlow = 2,
  PlayStoreNotFound = 3,
};

// What the store hands back for one review flow, to launch it with.
struct ReviewInfo {
  int64_t id = 0;
};

struct ReviewFlowRequest {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo info;
};

class PlayStoreServiceImpl {
 public:
  virtual ~PlayStoreServiceImpl() = default;
  virtual engine::Task<ReviewFlowRequest> RequestReviewFlow() = 0;
  virtual engine::Task<void> LaunchReviewFlow(ReviewInfo info) = 0;
};

class PlayStoreServiceImplDesktop final : public PlayStoreServiceImpl {
 public:
  engine::Task<ReviewFlowRequest> RequestReviewFlow() override;
  engine::Task<void> LaunchReviewFlow(ReviewInfo info) override;
  int LaunchCount() const { return launches_; }

 private:
  int64_t nextId_ = 1;
  int launches_ = 0;
};

}  // namespace hv
