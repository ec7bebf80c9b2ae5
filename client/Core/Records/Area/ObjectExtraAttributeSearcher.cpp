/*
 * Turns a node's option entries into one set of flags. Search starts with all flags false and
 * passes the same attribute through GetAttribute for each entry, so the effects of several entries
 * add up. Most codes go through a table that pairs a code with a member pointer. Collider and
 * Animation entries branch off first, because their flags depend on the entry's data and not on
 * the code alone.
 */
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"

#include <utility>

namespace hv {

namespace {

using Type = ExtraOptions::OptionType::Type;
using A = ObjectAttribute;

// Codes that set one flag each (Collider and Animation read their data instead).
constexpr std::pair<Type, ObjectAttribute::Flag> kCodeFlags[] = {
    {Type::Default, &A::isDefault},
    {Type::Move, &A::isMove},
    {Type::Rotate, &A::isRotate},
    {Type::Swing, &A::isSwing},
    {Type::Door, &A::isDoor},
    {Type::Physics, &A::isPhysics},
    {Type::Launch, &A::isLaunch},
    {Type::Warp, &A::isWarp},
    {Type::Spawn, &A::isSpawnPoint},
    {Type::Gate, &A::isWarpGate},
    {Type::Media, &A::isMedia},
    {Type::Screen, &A::isScreen},
    {Type::CheckPoint, &A::isCheckPoint},
    {Type::Switch, &A::isSwitch},
    {Type::Emission, &A::isEmission},
    {Type::Camera, &A::isCamera},
    {Type::Effect, &A::isEffect},
    {Type::Billboard, &A::isBillboard},
    {Type::Info_NFT, &A::isNFTButton},
    {Type::Ignore_Ambient, &A::isIgnore_Ambient},
    {Type::Info_WebSite, &A::isInfo_WebSite},
    {Type::Owner_Only, &A::isOwner_Only},
    {Type::NFT, &A::isNFT},
    {Type::Remote_Control, &A::isRemote_Control},
    {Type::NFT_OutLine, &A::isNFT_OutLine},
    {Type::Video, &A::isVideo},
    {Type::Text_Board, &A::isTextBoard},
    {Type::Lottery_Result, &A::isLottery_Result},
    {Type::Lottery_Prize, &A::isLottery_Prize},
    {Type::Timer_Switch, &A::isTimerSwitch},
    {Type::Lottery_Get_Prize, &A::isLottery_Get_Prize},
    {Type::EffectTouchedPoint, &A::isEffectTouchedPoint},
    {Type::PlatformVisibility, &A::isPlatformVisibility},
    {Type::AudibleDistance, &A::isAudibleDistance},
    {Type::PlaySound, &A::isPlaySound},
    {Type::CustomTag, &A::isCustomTag},
    {Type::QuizDescription, &A::isQuizDescription},
    {Type::NamePlate, &A::isNamePlate},
    {Type::AddressPlate, &A::isAddressPlate},
    {Type::Guide, &A::isGuide},
    {Type::ChangeStatus, &A::isChangeStatus},
    {Type::ProfileImage, &A::isProfileImage},
    {Type::Event_Board, &A::isEvent_board},
    {Type::Ranking_Board, &A::isRankingBoard},
    {Type::Open_AreaMap, &A::isOpenAreaMap},
    {Type::Ranking_Board_Update_Switch, &A::isRankingBoardUpdateSwitch},
    {Type::Entrance_Event_Sign, &A::isEntranceEventSign},
    {Type::FieldItem, &A::isFieldItem},
    {Type::RandomAppearance, &A::isRandomAppearance},
    {Type::WordCheck, &A::isWordCheck},
    {Type::GetItem, &A::isGetItem},
    {Type::ItemGot, &A::isItemGot},
    {Type::ItemLight, &A::isItemLight},
    {Type::FieldItemEffect, &A::isFieldItemEffect},
    {Type::GameVisible, &A::isGameVisible},
    {Type::MatchingArea, &A::isMatchingArea},
    {Type::KunaiRaidSwitch, &A::isKunaiRaidSwitch},
    {Type::RaidKillZone, &A::isRaidKillZone},
    {Type::NovimRunDetector, &A::isNovimRunDetector},
    {Type::SheepSpawnPoint, &A::isSheepSpawnPoint},
    {Type::SheepShop, &A::isSheepShop},
    {Type::SheepArea, &A::isSheepArea},
    {Type::QK_Resource, &A::isQK_Resource},
    {Type::QK_Tutorial, &A::isQK_Tutorial},
};

}  // namespace

ObjectAttribute ObjectExtraAttributeSearcher::Search(const ExtraOptions& extraOptions) {
  ObjectAttribute attribute;
  // With no entries the loop does nothing and the result keeps every flag false.
  for (const auto& entry : extraOptions.ovra_data) GetAttribute(entry, attribute);
  return attribute;
}

void ObjectExtraAttributeSearcher::GetAttribute(const ExtraOptions::OvraData& entry, ObjectAttribute& attribute) {
  const Type code = ExtraOptions::OptionType::ToEnum(entry.code);
  // Collider and Animation have no row in kCodeFlags, so they must be handled before the look-up;
  // FlagOf would find nothing and the entry would have no effect.
  if (code == Type::Collider) {
    GetColliderShapeType(entry.data, attribute);
    // Runs even when the shape step returned early, so a collider without `player` still decides
    // the four detail flags.
    GetColliderDetailOptions(entry.data, attribute);
    return;
  }
  if (code == Type::Animation) {
    GetCharacterAnimationType(entry.data, attribute);
    return;
  }
  // The inner star unwraps the optional and `.*` picks the member it points to. A code without a
  // row leaves the attribute as it was.
  if (auto flag = FlagOf(code)) attribute.*(*flag) = true;
}

void ObjectExtraAttributeSearcher::GetColliderShapeType(const ExtraOptions::OvraData::Data& data,
                                                        ObjectAttribute& attribute) {
  if (!data.player) return;
  using Shape = ExtraOptions::ColliderType::ShapeType;
  // Shape flags are added and not cleared by later entries: a Box collider followed by a Sphere
  // collider, both with `player`, leaves isBox and isSphere set together.
  switch (ExtraOptions::ColliderType::ToEnum(data.type)) {
    case Shape::Box: attribute.isBox = true; break;
    case Shape::Mesh: attribute.isMesh = true; break;
    case Shape::Sphere: attribute.isSphere = true; break;
    case Shape::Capsule: attribute.isCapsule = true; break;
    case Shape::None: break;
  }
}

void ObjectExtraAttributeSearcher::GetColliderDetailOptions(const ExtraOptions::OvraData::Data& data,
                                                            ObjectAttribute& attribute) {
  // Plain assignments, so a later Collider entry can also clear a flag: `see_through` true and
  // then false ends with isDither false.
  attribute.isDither = data.see_through;
  attribute.isCameraCollider = data.camera;
  // Stored as its own flag because a node without any Collider entry has both camera flags false.
  // After a Collider entry exactly one of the two is true, so isCameraCollider being false does
  // not by itself mean that the camera ignores the node.
  attribute.isIgnoreCameraCollider = !data.camera;
  attribute.isStaffOnly = data.block_audience;
}

void ObjectExtraAttributeSearcher::GetCharacterAnimationType(const ExtraOptions::OvraData::Data& data,
                                                             ObjectAttribute& attribute) {
  using Animation = ExtraOptions::CharacterAnimation::AnimationType;
  switch (ExtraOptions::CharacterAnimation::ToEnum(data.name)) {
    case Animation::SitChair:
    case Animation::Sit: attribute.isSitChair = true; break;
    // None sets a flag here, while in the collider shape switch it sets nothing. An Animation
    // entry whose name maps to None therefore still marks the node as animated.
    case Animation::None: attribute.isAnimation = true; break;
  }
}

std::optional<ObjectAttribute::Flag> ObjectExtraAttributeSearcher::FlagOf(ExtraOptions::OptionType::Type code) {
  // A linear scan that returns the first match, so a second row for the same code would never be
  // reached. To let one code set two flags, GetAttribute has to change as well.
  for (const auto& [c, flag] : kCodeFlags) {
    if (c == code) return flag;
  }
  return std::nullopt;
}

}  // namespace hv
