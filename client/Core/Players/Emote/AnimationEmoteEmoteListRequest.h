#pragma once
// The request of the emote list on the resource storage.

#include "Core/Services/Download/ResourceResults.h"

#include <memory>

namespace hv {

class AnimationEmoteEmoteListRequest {
 public:
  static constexpr const char* Path = "/animation/emote/emote.json";
  static std::shared_ptr<ResourceRequest<ResultAnimationEmoteEmoteList, EmoteIdData>> Get() {
    return std::make_shared<ResourceRequest<ResultAnimationEmoteEmoteList, EmoteIdData>>(
        Path, std::make_shared<ResultAnimationEmoteEmoteList>());
  }
};

}  // namespace hv
