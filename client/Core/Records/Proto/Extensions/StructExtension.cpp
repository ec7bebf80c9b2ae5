/*
 * Stores a vector under three named number fields and reads it back. Rounding happens only on
 * writing; reading narrows the stored doubles to float.
 */
#include "Core/Records/Proto/Extensions/StructExtension.h"

#include "Core/Records/Proto/Extensions/ProtoValueRounding.h"

#include "engine/Core/Exception.h"

namespace hv::data {

namespace {
// A missing key is an error, but a key holding another kind, such as the string "2", gives 0
// without being parsed. ToVector3 looks up x, y and z in that order, so the first one missing is
// named in the exception.
float NumberField(const google::protobuf::Struct& value, const char* key) {
  auto it = value.fields().find(key);
  if (it == value.fields().end()) {
    throw engine::NotFoundException(std::string("The key '") + key + "' was not present in the struct.");
  }
  return it->second.kind_case() == google::protobuf::Value::kNumberValue ? static_cast<float>(it->second.number_value())
                                                                        : 0.0f;
}
}  // namespace

google::protobuf::Struct StructExtension::ToStruct(const engine::Vector3& vector) {
  google::protobuf::Struct result;
  auto& fields = *result.mutable_fields();
  fields["x"].set_number_value(RoundForProtoValue(vector.x));
  fields["y"].set_number_value(RoundForProtoValue(vector.y));
  fields["z"].set_number_value(RoundForProtoValue(vector.z));
  return result;
}

engine::Vector3 StructExtension::ToVector3(const google::protobuf::Struct& value) {
  return {NumberField(value, "x"), NumberField(value, "y"), NumberField(value, "z")};
}

}  // namespace hv::data
