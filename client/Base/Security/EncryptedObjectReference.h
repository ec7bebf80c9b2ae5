#pragma once
// EncryptedObjectReference: one row of an encrypted asset's table of engine objects,
// with how many links of the graph use it.

#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

struct EncryptedObjectReference {
  std::int32_t ReferenceCount() const { return referenceCount; }
  void AddReferenceCount(std::int32_t count) { referenceCount += count; }

  std::string guid;
  std::shared_ptr<engine::EngineObject> obj;
  std::int32_t referenceCount = 0;
};

}  // namespace hv
