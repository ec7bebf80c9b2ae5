#pragma once
// EncryptedObjectBase: the stand-in for an engine object inside an encrypted object
// graph; only its id travels in the payload, and EncryptedDataAsset::Parse puts the
// object from the asset's reference table back in place.

#include "engine/Scene/Ref.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace hv {

class EncryptedObjectBase {
 public:
  virtual ~EncryptedObjectBase() = default;

  void SetObject(std::shared_ptr<engine::EngineObject> object) { obj = std::move(object); }

  std::string guid;
  // Not serialized: set by SetObject or by Parse.
  std::shared_ptr<engine::EngineObject> obj;
};

inline void to_json(nlohmann::json& j, const EncryptedObjectBase& o) { j = nlohmann::json{{"guid", o.guid}}; }
inline void from_json(const nlohmann::json& j, EncryptedObjectBase& o) {
  o.guid = j.is_object() && j.contains("guid") && j["guid"].is_string() ? j["guid"].get<std::string>() : std::string();
}

}  // namespace hv
