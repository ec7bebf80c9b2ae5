#pragma once
// Vector3Extensions (data model): the fortress game's vector message as an engine
// vector. Distinct from hv::Vector3Extensions, the framework's vector helpers.

#include "engine/Math/Vector3.h"

#include "qk-user-facility.pb.h"

namespace hv::data {

class Vector3Extensions {
 public:
  static engine::Vector3 ToVanduVector3(const proto::Vector3& vector) { return {vector.x(), vector.y(), vector.z()}; }
};

}  // namespace hv::data
