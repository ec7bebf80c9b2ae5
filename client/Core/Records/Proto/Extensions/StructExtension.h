#pragma once
// StructExtension: a vector as a Struct with the number fields "x", "y", "z"
// (rounded to two decimals) and back.

#include "engine/Math/Vector3.h"

#include <google/protobuf/struct.pb.h>

namespace hv::data {

class StructExtension {
 public:
  static google::protobuf::Struct ToStruct(const engine::Vector3& vector);
  // Throws engine::NotFoundException when "x", "y" or "z" is missing; a field that
  // is not a number reads as 0.
  static engine::Vector3 ToVector3(const google::protobuf::Struct& value);
};

}  // namespace hv::data
