/*
 * Writes vectors and colours as plain number lists, where position alone tells the components
 * apart, and reads them back. Both readers first get the list through ListWithAtLeast and then
 * take items by index; items beyond those needed are ignored.
 */
#include "Core/Records/Proto/Extensions/ValueExtension.h"

#include "Core/Records/Proto/Extensions/ProtoValueRounding.h"

#include "engine/Core/Exception.h"

#include <initializer_list>

namespace hv::data {

namespace {

// The order of the arguments becomes the order of the list, which the readers rely on. Each
// component is rounded on its own: 0.125 is stored as 0.12.
google::protobuf::Value ListOf(std::initializer_list<float> components) {
  google::protobuf::Value result;
  auto* list = result.mutable_list_value();
  for (float c : components) list->add_values()->set_number_value(RoundForProtoValue(c));
  return result;
}

// The returned reference points into `value`, which must outlive its use.
const google::protobuf::ListValue& ListWithAtLeast(const google::protobuf::Value& value, int count) {
  if (value.kind_case() != google::protobuf::Value::kListValue) {
    throw engine::ArgumentException("The value is not a list.");
  }
  if (value.list_value().values_size() < count) {
    throw engine::ArgumentOutOfRangeException("The list holds " + std::to_string(value.list_value().values_size()) +
                                              " items; " + std::to_string(count) + " are needed.");
  }
  return value.list_value();
}

// Does no length check of its own; `index` must be below the count already passed to
// ListWithAtLeast.
float Item(const google::protobuf::ListValue& list, int index) {
  const auto& item = list.values(index);
  return item.kind_case() == google::protobuf::Value::kNumberValue ? static_cast<float>(item.number_value()) : 0.0f;
}

}  // namespace

google::protobuf::Value ValueExtension::ToValue(const engine::Vector3& vector) {
  return ListOf({vector.x, vector.y, vector.z});
}

google::protobuf::Value ValueExtension::ToValue(const engine::Color& color) {
  return ListOf({color.r, color.g, color.b, color.a});
}

engine::Vector3 ValueExtension::ToVector3(const google::protobuf::Value& value) {
  const auto& list = ListWithAtLeast(value, 3);
  return {Item(list, 0), Item(list, 1), Item(list, 2)};
}

engine::Color ValueExtension::ToColor(const google::protobuf::Value& value) {
  const auto& list = ListWithAtLeast(value, 4);
  return {Item(list, 0), Item(list, 1), Item(list, 2), Item(list, 3)};
}

}  // namespace hv::data
