#pragma once
// VoxelData: one coloured box of a user-made cube or character: centre, rotation
// angles, edge lengths, colour and (for characters) the humanoid bone it hangs on. It
// is stored on the server as a list of 14 numbers (ToValue/FromValue) and arrives from
// the AI stream and the room channel as plain number arrays (ToVoxelData).
//
//   hv::VoxelData v = hv::VoxelDataExtensions::ToVoxelData(numbers);   // 10, 11, 13 or 14+
//   google::protobuf::Value stored = v.ToValue();                      // two decimals
//   hv::VoxelData back = hv::VoxelData::FromValue(stored);
//
// Plain value; the conversions throw engine::ArgumentException for a form they cannot
// read and engine::ArgumentOutOfRangeException for a list too short for its layout.

#include "engine/Data/RecordJson.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"

#include <google/protobuf/struct.pb.h>

#include <cstdint>
#include <span>

namespace hv {

struct VoxelData {
  engine::Vector3 position{0, 0, 0};
  engine::Vector3 rotation{0, 0, 0};
  engine::Vector3 size{0, 0, 0};
  engine::Color color{0, 0, 0, 0};
  int32_t bone = 0;  // a humanoid bone number; cubes leave it at 0

  // A full copy, rotation included.
  VoxelData Clone() const { return *this; }

  // bone, position, rotation, size, colour: 14 numbers, all but the bone to two decimals.
  google::protobuf::Value ToValue() const;
  // The flat list of ToValue, or the nested form [[pos], [rot], [size], [rgba], bone].
  // A value that holds no list is an engine::ArgumentException.
  static VoxelData FromValue(const google::protobuf::Value& value);

  bool operator==(const VoxelData&) const = default;
};

// The room channel's form: {"position","rotation","size","color","bone"}.
HV_RECORD(VoxelData, position, rotation, size, color, bone)

class VoxelDataExtensions {
 public:
  VoxelDataExtensions() = delete;

  // By length: 13 (no bone), 11 (bone, no rotation), 10 (neither), 14 or more (all;
  // the rest ignored). Eight or fewer numbers are an engine::ArgumentException; 9 and
  // 12 are too short for the 14-number layout they take.
  static VoxelData ToVoxelData(std::span<const float> array);
  // The bone of a character part id (1 head, 2 chest, 101..104 left arm and leg,
  // 201..204 right); Hips (0) for any other id.
  static int32_t GetHumanBodyBones(int32_t partId);
};

}  // namespace hv
