#pragma once
// The result holders of resource requests: the emote and motion lists of the animation
// services and server textures, plus ServerTextureRequest for images by path.

#include "Core/Services/Download/ResourceRequest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The emote list; its entries belong to the emote service, which gives them their record
// type; until then each entry is kept as parsed. None when the file has no list.
struct EmoteIdData {
  std::optional<std::vector<nlohmann::json>> emotes;
};
// The motion list, kept the same way for the motion service.
struct MotionIdData {
  std::optional<std::vector<nlohmann::json>> motions;
};

class ResultAnimationEmoteEmoteList : public IResultMaster<EmoteIdData> {
 public:
  // An absent text gives absent data; text that is not a JSON object, or whose list is
  // not an array, throws, `Json` already new.
  void OnReceivedJson(std::optional<std::string> json) override;
  std::optional<std::string> Json;
  std::shared_ptr<EmoteIdData> Data;
};

class ResultAnimationMotionMotionList : public IResultMaster<MotionIdData> {
 public:
  void OnReceivedJson(std::optional<std::string> json) override;
  std::optional<std::string> Json;
  std::shared_ptr<MotionIdData> Data;
};

class ResultServerTexture : public IResultTexture {
 public:
  void OnReceivedTexture(std::shared_ptr<engine::Texture2D> texture) override { Data = std::move(texture); }
  std::shared_ptr<engine::Texture2D> Data;
};

class ServerTextureRequest {
 public:
  static std::shared_ptr<ResourceRequestTexture<ResultServerTexture>> GetTexture(std::string path) {
    return std::make_shared<ResourceRequestTexture<ResultServerTexture>>(std::move(path),
                                                                         std::make_shared<ResultServerTexture>());
  }
};

}  // namespace hv
