#pragma once
// AvatarMasterData: the JSON description of one avatar collection (RecordJson, keys =
// field names), its entries sorted by Init into skins and items. A collection that has
// no master file (an avatar a user uploaded) is made by Create.
//
//   auto master = engine::RecordJson::FromJson<hv::AvatarMasterData>(text);
//   master.Init();
//   const hv::SkinData* skin = master.GetSkinData("avatar-novim_base");   // null when absent
//
// Made and completed once, then shared read-only by the master-data service's cache.
// Main thread only.

#include "Core/Records/Avatar/ThumbnailMasterData.h"
#include "Core/Records/Cache/ICacheable.h"

#include "engine/Animation/HumanoidBone.h"
#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class HumanPosing : int32_t {
  Standing = 0,
};

struct AvatarBaseData {
  std::string id;  // custom id: the last part of the entry's avatar address
  int32_t type = 0;  // 1 skin, 2 item
  std::string name;
  std::string title;
  std::string disc;
  // Below the storage prefix; "{0}" stands for a size text.
  std::string thum_path;
  bool secret = false;
  std::vector<std::string> emote_ids;

  // The thumbnail at `size` ("{0}" replaced; a path without it stays as it is).
  ThumbnailMasterData GetThumbnailMasterData(bool isUserResource, std::string_view size) const;
};

struct ItemData : AvatarBaseData {
  struct AttachData : ICacheable {
    std::string bone;  // a humanoid bone member name
    std::string file_path;

    // engine::ArgumentException for a name that is no bone (exact case).
    engine::HumanoidBone Bone() const;
    std::shared_ptr<MetaData> CreateMetaData() const override;
  };

  // Placement offsets; no master file fills them.
  struct Offset {
    std::vector<float> position;
    std::vector<float> rotation;
  };

  std::vector<AttachData> attach_settings;
  std::vector<std::string> gimmicks;
  std::string animation;
  std::string attack_animation;
};

struct SkinData : AvatarBaseData {
  std::string file_path;
  std::string pose;
  std::string animation;
  std::string attack_animation;
  std::string kunai_game_animation;
  std::string dead_animation;
  std::string sit_in_chair_animation;

  // engine::ArgumentException for a pose that names no HumanPosing member.
  HumanPosing Posing() const;
};

// One entry as the master file lists it, skin or item.
struct AllAvatarData : AvatarBaseData {
  std::vector<ItemData::AttachData> attach_settings;
  std::vector<std::string> gimmicks;
  std::string file_path;
  std::string pose;
  std::string animation;
  std::string attack_animation;
  std::string kunai_game_animation;
  std::string dead_animation;
  std::string sit_in_chair_animation;
};

struct AvatarMasterData {
  std::string collection_id;
  std::string collection_name;
  std::vector<AllAvatarData> avatars;
  std::vector<SkinData> skins;
  std::vector<ItemData> items;
  // The collection lies in the user-resource storage; the loader sets it after parsing.
  bool isUserResource = false;

  // A collection of one uploaded skin named `id`, in the user-resource storage; run Init next.
  static AvatarMasterData Create(const std::string& id);
  // Appends type 1 entries to skins and type 2 entries to items; others are skipped.
  // It does not clear first: a second run lists every entry twice.
  void Init();
  // First entry with exactly that id, or null.
  const SkinData* GetSkinData(std::string_view customId) const;
  const ItemData* GetItemData(std::string_view customId) const;
};

HV_RECORD(ItemData::AttachData, bone, file_path)
HV_RECORD(ItemData::Offset, position, rotation)
HV_RECORD(AvatarBaseData, id, type, name, title, disc, thum_path, secret, emote_ids)
HV_RECORD(ItemData, id, type, name, title, disc, thum_path, secret, emote_ids, attach_settings, gimmicks, animation,
          attack_animation)
HV_RECORD(SkinData, id, type, name, title, disc, thum_path, secret, emote_ids, file_path, pose, animation,
          attack_animation, kunai_game_animation, dead_animation, sit_in_chair_animation)
HV_RECORD(AllAvatarData, id, type, name, title, disc, thum_path, secret, emote_ids, attach_settings, gimmicks,
          file_path, pose, animation, attack_animation, kunai_game_animation, dead_animation, sit_in_chair_animation)
HV_RECORD(AvatarMasterData, collection_id, collection_name, avatars, skins, items, isUserResource)

}  // namespace hv
