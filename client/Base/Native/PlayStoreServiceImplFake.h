#pragma once
// PlayStoreServiceImplFake: a scriptable store review for tests, recording requests
// and launches.

#include "Base/Native/PlayStoreServiceImpl.h"

#include <exception>
#include <vector>

namespace hv {

class PlayStoreServiceImplFake final : public PlayStoreServiceImpl {
 public:
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  std::exception_ptr requestFailure;  // set: the request faults with it
  int requestCount = 0;
  std::vector<int64_t> launchedIds;

  engine::Task<ReviewFlowRequest> RequestReviewFlow() override {
    ++requestCount;
    if (requestFailure) return engine::FromException<ReviewFlowRequest>(requestFailure);
    return engine::FromResult(ReviewFlowRequest{requestError, ReviewInfo{requestCount}});
  }
  engine::Task<void> LaunchReviewFlow(ReviewInfo info) override {
    launchedIds.push_back(info.id);
    return engine::CompletedTask();
  }
};

}  // namespace hv
