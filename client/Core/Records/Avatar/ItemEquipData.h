#pragma once
// ItemEquipData: the placement of one equipped item, one setting per attach bone. It is
// saved in the "User-Item" save data and sent in the room channel's Customize record
// (RecordJson, keys = field names, the bone as its number).
//
//   hv::ItemEquipData equip{"common::item::Item::hat", {hv::ItemEquipData::EquipSetting{}}};
//   std::string json = engine::RecordJson::ToJson(equip);
//
// Plain value; main thread only, like its editors.

#include "engine/Animation/HumanoidBone.h"
#include "engine/Data/RecordJson.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

#include <string>
#include <vector>

namespace hv {

struct ItemEquipData {
  struct EquipSetting {
    engine::HumanoidBone bone = engine::HumanoidBone::Hips;
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};  // Euler angles
    float scale = 1.0f;
    // How the item sat when it was attached.
    engine::Vector3 defaultPosition{0, 0, 0};
    engine::Quaternion defaultRotation{};  // all four zero until attached
    engine::Vector3 defaultScale{0, 0, 0};

    // Bounds of the user's scale: twice and half the attached scale.
    engine::Vector3 MaxScale() const { return defaultScale * 2.0f; }
    engine::Vector3 MinScale() const { return defaultScale * 0.5f; }
  };

  std::string address;
  std::vector<EquipSetting> equipSettings;
};

HV_RECORD(ItemEquipData::EquipSetting, bone, position, rotation, scale, defaultPosition, defaultRotation, defaultScale)
HV_RECORD(ItemEquipData, address, equipSettings)

}  // namespace hv
