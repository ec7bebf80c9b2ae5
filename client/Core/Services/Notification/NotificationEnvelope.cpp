#include "Core/Services/Notification/NotificationEnvelope.h"

#include "Core/Services/DeepLink/DeepLinkService.h"

#include "engine/Data/Proto/ProtoJson.h"

#include <cmath>
#include <exception>
#include <limits>

namespace hv {

std::optional<socket::NotificationMessage> NotificationEnvelope::Parse(std::string_view text) {
  socket::NotificationMessage envelope;
  engine::ProtoJsonParseOptions options;
  // The engine's limit counts the objects open around a message, the outermost not
  // among them: one less lets exactly RecursionLimit levels through.
  options.recursionLimit = RecursionLimit - 1;
  try {
    engine::ProtoJson::Parse(text, envelope, options);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return envelope;
}

namespace {

engine::FormatArg ToArg(const google::protobuf::Value& value) {
  switch (value.kind_case()) {
    case google::protobuf::Value::kNumberValue: {
      const double number = value.number_value();
      // 2^53: beyond it a double no longer holds every whole number.
      constexpr double kExact = 9007199254740992.0;
      if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) <= kExact) {
        return static_cast<int64_t>(number);
      }
      return number;
    }
    case google::protobuf::Value::kStringValue:
      return value.string_value();
    case google::protobuf::Value::kBoolValue:
      return std::string(value.bool_value() ? "true" : "false");
    case google::protobuf::Value::kStructValue:
    case google::protobuf::Value::kListValue: {
      engine::ProtoJsonFormatOptions compact;
      compact.formatDefaultValues = false;
      try {
        return engine::ProtoJson::Format(value, compact);
      } catch (const std::exception&) {
        return {};
      }
    }
    default:
      return {};
  }
}

}  // namespace

engine::FormatParameters NotificationEnvelope::Parameters(const google::protobuf::Struct& customData) {
  engine::FormatParameters parameters;
  for (const auto& [key, value] : customData.fields()) parameters[key] = ToArg(value);
  return parameters;
}

// The same form a deep link's world must have.
bool NotificationEnvelope::IsWellFormedWorldId(std::string_view worldId) { return DeepLinkService::IsWorldId(worldId); }

}  // namespace hv
