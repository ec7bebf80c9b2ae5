/*
 * Converts voxels between the struct, the stored protobuf list and the plain float arrays. Both
 * readers choose a layout first: FromValue by the kind of the first element, ToVoxelData by the
 * array's length. They differ in how they guard reads: the protobuf path checks the index at each
 * element through At, while the array path checks the length once and then reads through a bare
 * pointer. Truncate turns the bone number into an integer for both.
 */
#include "Core/Records/Voxel/VoxelData.h"

#include "Core/Records/Proto/Extensions/ProtoValueRounding.h"
#include "Core/Records/Proto/Extensions/ValueExtension.h"

#include "engine/Animation/HumanoidBone.h"
#include "engine/Core/Exception.h"

#include <cmath>
#include <limits>
#include <string>

namespace hv {

namespace {

using google::protobuf::ListValue;
using google::protobuf::Value;

// Turns a missing element into an exception the caller can catch. Only the upper end is checked,
// so the index must not be negative.
const Value& At(const ListValue& list, int index) {
  if (index >= list.values_size()) {
    throw engine::ArgumentOutOfRangeException("Index " + std::to_string(index) + " is outside a list of " +
                                              std::to_string(list.values_size()) + " items.");
  }
  return list.values(index);
}

// A missing element throws, but one that is present and not a number reads as 0.
double Number(const ListValue& list, int index) {
  const Value& item = At(list, index);
  return item.kind_case() == Value::kNumberValue ? item.number_value() : 0.0;
}

// The integer part, toward zero; numbers beyond 32 bits pin to the ends instead of
// being undefined.
int32_t Truncate(double number) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(number)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (number <= kMin) return std::numeric_limits<int32_t>::min();
  if (number >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(number);
}

// Must run before any element the layout names is read, since the reads that follow are unchecked.
size_t Need(std::span<const float> array, size_t count) {
  if (array.size() < count) {
    throw engine::ArgumentOutOfRangeException("The voxel array holds " + std::to_string(array.size()) +
                                              " numbers; this layout reads " + std::to_string(count) + ".");
  }
  return count;
}

}  // namespace

// The order is the one the flat branch of FromValue reads by position, so the two must change
// together. The bone goes first as a plain number, which is also what keeps the list from being
// taken for the nested form.
Value VoxelData::ToValue() const {
  Value result;
  ListValue* list = result.mutable_list_value();
  list->add_values()->set_number_value(bone);
  for (float c : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, size.x, size.y, size.z,
                  color.r, color.g, color.b, color.a}) {
    list->add_values()->set_number_value(data::RoundForProtoValue(c));
  }
  return result;
}

VoxelData VoxelData::FromValue(const Value& value) {
  if (value.kind_case() != Value::kListValue) throw engine::ArgumentException("Value cannot be null or empty.");
  const ListValue& list = value.list_value();
  VoxelData voxel;
  // A list as first element marks the nested form. An empty list falls through to the flat form,
  // where reading element 0 throws.
  if (list.values_size() > 0 && list.values(0).kind_case() == Value::kListValue) {
    voxel.position = data::ValueExtension::ToVector3(At(list, 0));
    voxel.rotation = data::ValueExtension::ToVector3(At(list, 1));
    voxel.size = data::ValueExtension::ToVector3(At(list, 2));
    voxel.color = data::ValueExtension::ToColor(At(list, 3));
    // The bone comes last here, not first, and is required: four inner lists without it throw.
    voxel.bone = Truncate(Number(list, 4));
    return voxel;
  }
  // Each read is checked, so a flat list of 13 numbers throws at index 13, the alpha; elements
  // past index 13 are never looked at.
  auto f = [&](int index) { return static_cast<float>(Number(list, index)); };
  voxel.bone = Truncate(Number(list, 0));
  voxel.position = {f(1), f(2), f(3)};
  voxel.rotation = {f(4), f(5), f(6)};
  voxel.size = {f(7), f(8), f(9)};
  voxel.color = {f(10), f(11), f(12), f(13)};
  return voxel;
}

VoxelData VoxelDataExtensions::ToVoxelData(std::span<const float> array) {
  if (array.size() <= 8) throw engine::ArgumentException("A voxel needs more than 8 numbers.");
  VoxelData voxel;
  const float* a = array.data();
  // Fields a layout lacks keep the defaults of VoxelData: bone 0 and a zero rotation. The cases of
  // 13, 11 and 10 need no further check, as the length itself proves the reads.
  switch (array.size()) {
    case 13:
      voxel.position = {a[0], a[1], a[2]};
      voxel.rotation = {a[3], a[4], a[5]};
      voxel.size = {a[6], a[7], a[8]};
      voxel.color = {a[9], a[10], a[11], a[12]};
      break;
    case 11:
      voxel.bone = Truncate(a[0]);
      voxel.position = {a[1], a[2], a[3]};
      voxel.size = {a[4], a[5], a[6]};
      voxel.color = {a[7], a[8], a[9], a[10]};
      break;
    case 10:
      voxel.position = {a[0], a[1], a[2]};
      voxel.size = {a[3], a[4], a[5]};
      voxel.color = {a[6], a[7], a[8], a[9]};
      break;
    default:
      // Lengths 9 and 12 pass the first guard, match no case and are stopped here; 14 and more go
      // on.
      Need(array, 14);
      voxel.bone = Truncate(a[0]);
      voxel.position = {a[1], a[2], a[3]};
      voxel.rotation = {a[4], a[5], a[6]};
      voxel.size = {a[7], a[8], a[9]};
      voxel.color = {a[10], a[11], a[12], a[13]};
      break;
  }
  return voxel;
}

// The result is the engine's enum value as a plain number, ready for VoxelData::bone. An unknown
// id cannot be told from a real Hips, as both give 0.
int32_t VoxelDataExtensions::GetHumanBodyBones(int32_t partId) {
  using engine::HumanoidBone;
  HumanoidBone bone = HumanoidBone::Hips;
  switch (partId) {
    case 1: bone = HumanoidBone::Head; break;
    case 2: bone = HumanoidBone::Chest; break;
    case 101: bone = HumanoidBone::LeftUpperArm; break;
    case 102: bone = HumanoidBone::LeftHand; break;
    case 103: bone = HumanoidBone::LeftLowerLeg; break;
    case 104: bone = HumanoidBone::LeftFoot; break;
    case 201: bone = HumanoidBone::RightUpperArm; break;
    case 202: bone = HumanoidBone::RightHand; break;
    case 203: bone = HumanoidBone::RightLowerLeg; break;
    case 204: bone = HumanoidBone::RightFoot; break;
    default: break;
  }
  return static_cast<int32_t>(bone);
}

}  // namespace hv
