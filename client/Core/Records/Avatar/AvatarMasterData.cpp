/*
 * Turns a parsed or synthesized avatar collection into the lists that lookups use. A collection
 * comes from JSON or from Create, and Init then copies its mixed entries into typed skins and
 * items; GetSkinData and GetItemData search only those lists, so they find nothing before Init.
 * Names of bones and poses stay text until Bone or Posing is called, so a bad name surfaces there
 * and not at load.
 */
#include "Core/Records/Avatar/AvatarMasterData.h"

#include "Core/Records/Cache/AvatarItemMetaData.h"

#include "engine/Core/Exception.h"

namespace hv {

ThumbnailMasterData AvatarBaseData::GetThumbnailMasterData(bool isUserResource, std::string_view size) const {
  static constexpr std::string_view kPlaceholder = "{0}";
  std::string path;
  path.reserve(thum_path.size() + size.size());
  size_t start = 0;
  for (size_t at = thum_path.find(kPlaceholder); at != std::string::npos; at = thum_path.find(kPlaceholder, start)) {
    // With "a_{0}.png" and "256", the placeholder is at 2: "a_" and "256" are appended, start
    // becomes 5, and the tail ".png" follows after the loop. Searching the source and not the
    // result keeps a "{0}" inside size from being expanded again.
    path.append(thum_path, start, at - start).append(size);
    start = at + kPlaceholder.size();
  }
  path.append(thum_path, start);
  return ThumbnailMasterData(std::move(path), isUserResource);
}

engine::HumanoidBone ItemData::AttachData::Bone() const {
  if (auto parsed = engine::ParseHumanoidBone(bone)) return *parsed;
  throw engine::ArgumentException("Requested value '" + bone + "' was not found.");
}

std::shared_ptr<MetaData> ItemData::AttachData::CreateMetaData() const {
  return std::make_shared<AvatarItemMetaData>(file_path);
}

HumanPosing SkinData::Posing() const {
  if (pose == "Standing") return HumanPosing::Standing;
  throw engine::ArgumentException("Requested value '" + pose + "' was not found.");
}

AvatarMasterData AvatarMasterData::Create(const std::string& id) {
  AvatarMasterData master;
  master.collection_id = id;
  master.collection_name = id;
  AllAvatarData entry;
  entry.id = id;
  entry.name = id;
  entry.title = id;
  entry.disc = id;
  // Type 1 makes Init file the entry under skins. The pose stays empty, which Posing() does not
  // accept.
  entry.type = 1;
  entry.file_path = "avatar/default/skin/" + id + ".aas";
  entry.thum_path = "avatars/res/" + id + "/origin/icon.png";
  entry.animation = "default";
  master.avatars.push_back(std::move(entry));
  master.isUserResource = true;
  return master;
}

void AvatarMasterData::Init() {
  for (const AllAvatarData& entry : avatars) {
    if (entry.type == 1) {
      SkinData skin;
      // Assigning through the base reference copies the shared fields in one step; the fields
      // beyond the base must be copied by name below.
      static_cast<AvatarBaseData&>(skin) = entry;
      skin.file_path = entry.file_path;
      skin.pose = entry.pose;
      skin.animation = entry.animation;
      skin.attack_animation = entry.attack_animation;
      skin.kunai_game_animation = entry.kunai_game_animation;
      skin.dead_animation = entry.dead_animation;
      skin.sit_in_chair_animation = entry.sit_in_chair_animation;
      skins.push_back(std::move(skin));
    } else if (entry.type == 2) {
      ItemData item;
      static_cast<AvatarBaseData&>(item) = entry;
      item.attach_settings = entry.attach_settings;
      item.gimmicks = entry.gimmicks;
      item.animation = entry.animation;
      item.attack_animation = entry.attack_animation;
      items.push_back(std::move(item));
    }
  }
}

const SkinData* AvatarMasterData::GetSkinData(std::string_view customId) const {
  for (const SkinData& skin : skins) {
    // The returned pointer points into the vector, so a later Init or any other growth of the list
    // can invalidate it.
    if (skin.id == customId) return &skin;
  }
  return nullptr;
}

const ItemData* AvatarMasterData::GetItemData(std::string_view customId) const {
  for (const ItemData& item : items) {
    if (item.id == customId) return &item;
  }
  return nullptr;
}

}  // namespace hv
