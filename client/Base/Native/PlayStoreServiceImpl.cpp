/*
 * Answers both steps with tasks that are already complete: each request succeeds with the next
 * flow number, and a launch only counts and logs.
 */
#include "Base/Native/PlayStoreServiceImpl.h"

#include "engine/Core/Debug.h"

namespace hv {

engine::Task<ReviewFlowRequest> PlayStoreServiceImplDesktop::RequestReviewFlow() {
  return engine::FromResult(ReviewFlowRequest{ReviewErrorCode::NoError, ReviewInfo{nextId_++}});
}

engine::Task<void> PlayStoreServiceImplDesktop::LaunchReviewFlow(ReviewInfo info) {
  ++launches_;
  engine::Debug::Log("store review shown (flow {})", info.id);
  return engine::CompletedTask();
}

}  // namespace hv
