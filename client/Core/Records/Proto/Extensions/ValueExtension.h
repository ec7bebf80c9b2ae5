#pragma once
// ValueExtension: a vector or a colour as a list value of three or four numbers
// (rounded to two decimals) and back.

#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"

#include <google/protobuf/struct.pb.h>

namespace hv::data {

class ValueExtension {
 public:
  static google::protobuf::Value ToValue(const engine::Vector3& vector);
  // r, g, b, a.
  static google::protobuf::Value ToValue(const engine::Color& color);
  // Items 0..2 (0..3 for a colour); an item that is not a number reads as 0. Throws
  // engine::ArgumentException for a value that is not a list or a list too short.
  static engine::Vector3 ToVector3(const google::protobuf::Value& value);
  static engine::Color ToColor(const google::protobuf::Value& value);
};

}  // namespace hv::data
