#pragma once
// SendAIData: the body of one creation request to the AI voxel stream: the stream
// command, the user, and the world and place where the creation appears. Its numbers
// are written in the two-decimal form (at most two fractional digits, halves away
// from zero, "." whatever the device's language); the body is compact JSON with the
// keys in field order.
//
//   hv::SendAIData body{"!novim-cube-create", 42, {"", "red house", "novim-craft", pos, rot, 1}};
//   std::string json = body.ToJson();
//   hv::SendAIData::TwoDecimals(-3.14159f);   // "-3.14"
//
// Plain value; any thread.

#include "engine/Math/Vector3.h"

#include <cstdint>
#include <string>

namespace hv {

struct SendAIData {
  struct Options {
    std::string novimType;
    std::string message;
    std::string worldId;
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};  // degrees, each in 0..360
    float scale = 1.f;
  };

  std::string command;
  int32_t userId = 0;
  Options options;

  std::string ToJson() const;

  // "0.##": the float's shortest decimal form rounded to two fractional digits, halves
  // away from zero, trailing zeros and a bare point dropped; "0" for a value that
  // rounds to zero and for a non-finite one (JSON has no form for it).
  static std::string TwoDecimals(float value);
  // An angle brought into 0..360: below -0.0001 gains 360, above 359.9999 loses 360.
  static float WrapDegrees(float degrees);
};

}  // namespace hv
