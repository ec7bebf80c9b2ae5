#pragma once
// The request of the motion list on the resource storage.

#include "Core/Services/Download/ResourceResults.h"

#include <memory>

namespace hv {

class AnimationMotionMotionListRequest {
 public:
  static constexpr const char* Path = "/animation/motion/motion.json";
  static std::shared_ptr<ResourceRequest<ResultAnimationMotionMotionList, MotionIdData>> Get() {
    return std::make_shared<ResourceRequest<ResultAnimationMotionMotionList, MotionIdData>>(
        Path, std::make_shared<ResultAnimationMotionMotionList>());
  }
};

}  // namespace hv
