#pragma once
// ObjectExtraAttributeSearcher: derives a node's ObjectAttribute from its option
// entries, applying them in file order. Flags are only ever set, except the four
// collider details (isDither, isCameraCollider, isIgnoreCameraCollider, isStaffOnly),
// which the last Collider entry decides. Pure functions.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectAttribute.h"

#include <optional>

namespace hv {

class ObjectExtraAttributeSearcher {
 public:
  static ObjectAttribute Search(const ExtraOptions& extraOptions);
  // Applies one entry to the attribute in place.
  static void GetAttribute(const ExtraOptions::OvraData& entry, ObjectAttribute& attribute);

  // Collider: with `player`, the shape named by `type` sets its shape flag.
  static void GetColliderShapeType(const ExtraOptions::OvraData::Data& data, ObjectAttribute& attribute);
  // Collider: the four detail flags, from `see_through`, `camera` and `block_audience`.
  static void GetColliderDetailOptions(const ExtraOptions::OvraData::Data& data, ObjectAttribute& attribute);
  // Animation: "sit-chair" and "sit" set isSitChair, any other name isAnimation.
  static void GetCharacterAnimationType(const ExtraOptions::OvraData::Data& data, ObjectAttribute& attribute);

  // The flag a code sets by itself; none for Collider, Animation and codes without a name.
  static std::optional<ObjectAttribute::Flag> FlagOf(ExtraOptions::OptionType::Type code);
};

}  // namespace hv
