/*
 * Holds two numberings of the same sound effects and declares the one conversion between them. A
 * configured SE_ID goes into GetSEIDInt and comes out as a plain audio id, matched by name, not by
 * number. The audio side also has effects that no SE_ID names; code reaches those only through
 * their SEID constants.
 */
#pragma once
// Sound-effect ids. `SE_ID` is what configured assets choose (effect entries,
// particle sound components); `SEID` holds the effect ids of the audio master, which
// the audio service plays. The two number the same effects differently, so a
// configured id always goes through SEID::GetSEIDInt before it reaches the player:
//
//   hv::ServiceLocator::Get<hv::ISoundEffectService>()->PlaySE(hv::SEID::GetSEIDInt(entry.seID), 1.f);

#include <cstdint>

namespace hv {

enum class SE_ID : int32_t {
  // Has the same number that GetSEIDInt returns for it, so "no effect" is -1 on both sides.
  None = -1,
  SeActionJump = 0,
  SeAppearTarget = 1,
  // First id that differs: 2 here, 4 in SEID, because SeAttackLiquid and SeAttackPoison come
  // before it there.
  SeBossAtkHipdrop = 2,
  SeBossAtkJump = 3,
  SeBossAtkKick = 4,
  SeBossAtkMeteor = 5,
  SeBossAtkPoison = 6,
  SeBossAtkSwingAround1 = 7,
  SeBossAtkSwingAround2 = 8,
  SeBossAtkSwingDown1 = 9,
  SeBossAtkSwingDown2 = 10,
  SeBossDead = 11,
  SeBossDestroy1 = 12,
  SeBossDestroy2 = 13,
  // The distance grows to three from here (14 becomes 17), as SeBossSleeping precedes the talk
  // sounds in SEID.
  SeBossTalk1 = 14,
  SeBossTalk2 = 15,
  SeBossTalk3 = 16,
  SeBossVoice1 = 17,
  SeBossVoice2 = 18,
  SeBossVoice3 = 19,
  SeBossVoice4 = 20,
  SeBossVoice5 = 21,
  SeBossVoice6 = 22,
  SeBossVoice7 = 23,
  SeBurst = 24,
  SeCameraShutter = 25,
  SeChestOpen = 26,
  SeDamage = 27,
  SeDown = 28,
  SeExplosionV1 = 29,
  SeExplosionV2 = 30,
  SeExplosionV3 = 31,
  SeExplosionV4 = 32,
  SeFill = 33,
  SeFireworks = 34,
  SeItemDrop = 35,
  SeItemReceived = 36,
  // 37 here and 48 in SEID, a distance of eleven, since the game-over, gun, item-chest and jingle
  // ids also come earlier there.
  SeOpenDoor = 37,
  SePickUpItem = 38,
  SePlayerAtkSword = 39,
  SePlayerAtkSwordHit = 40,
  SePlayerAtkSwordSwing = 41,
  SeResultFailure = 42,
  SeSceneChange01 = 43,
  SeThrow1 = 44,
  SeThrow2 = 45,
  SeUiTap01 = 46,
  SeUiUnlock01 = 47,
  SeWaterShot = 48,
  SeWaterSplash = 49,
  // From here to SeGameover the audio id is the smaller one: 50 becomes 2, and 56 becomes 38.
  SeAttackLiquid = 50,
  SeAttackPoison = 51,
  SeBossSleeping = 52,
  SeGun = 53,
  SeItemChestAppear = 54,
  SeItemChestOpened = 55,
  SeGameover = 56,
  SeMineSwitch = 57,
};

// Plain integers, not an enumeration, so the compiler cannot tell one of these ids from any other
// number. Casting an SE_ID instead of converting it compiles but names another effect:
// SE_ID::SeOpenDoor is 37, which is SeFireworks here.
class SEID {
 public:
  SEID() = delete;

  static constexpr int32_t SeActionJump = 0;
  static constexpr int32_t SeAppearTarget = 1;
  static constexpr int32_t SeAttackLiquid = 2;
  static constexpr int32_t SeAttackPoison = 3;
  static constexpr int32_t SeBossAtkHipdrop = 4;
  static constexpr int32_t SeBossAtkJump = 5;
  static constexpr int32_t SeBossAtkKick = 6;
  static constexpr int32_t SeBossAtkMeteor = 7;
  static constexpr int32_t SeBossAtkPoison = 8;
  static constexpr int32_t SeBossAtkSwingAround1 = 9;
  static constexpr int32_t SeBossAtkSwingAround2 = 10;
  static constexpr int32_t SeBossAtkSwingDown1 = 11;
  static constexpr int32_t SeBossAtkSwingDown2 = 12;
  static constexpr int32_t SeBossDead = 13;
  static constexpr int32_t SeBossDestroy1 = 14;
  static constexpr int32_t SeBossDestroy2 = 15;
  static constexpr int32_t SeBossSleeping = 16;
  static constexpr int32_t SeBossTalk1 = 17;
  static constexpr int32_t SeBossTalk2 = 18;
  static constexpr int32_t SeBossTalk3 = 19;
  static constexpr int32_t SeBossVoice1 = 20;
  static constexpr int32_t SeBossVoice2 = 21;
  static constexpr int32_t SeBossVoice3 = 22;
  static constexpr int32_t SeBossVoice4 = 23;
  static constexpr int32_t SeBossVoice5 = 24;
  static constexpr int32_t SeBossVoice6 = 25;
  static constexpr int32_t SeBossVoice7 = 26;
  static constexpr int32_t SeBurst = 27;
  static constexpr int32_t SeCameraShutter = 28;
  static constexpr int32_t SeChestOpen = 29;
  static constexpr int32_t SeDamage = 30;
  static constexpr int32_t SeDown = 31;
  static constexpr int32_t SeExplosionV1 = 32;
  static constexpr int32_t SeExplosionV2 = 33;
  static constexpr int32_t SeExplosionV3 = 34;
  static constexpr int32_t SeExplosionV4 = 35;
  static constexpr int32_t SeFill = 36;
  static constexpr int32_t SeFireworks = 37;
  static constexpr int32_t SeGameover = 38;
  static constexpr int32_t SeGun = 39;
  static constexpr int32_t SeItemChestAppear = 40;
  static constexpr int32_t SeItemChestOpened = 41;
  static constexpr int32_t SeItemDrop = 42;
  static constexpr int32_t SeItemReceived = 43;
  // The four jingles have no SE_ID, so a configured asset cannot choose them.
  static constexpr int32_t SeJingleBattleLose = 44;
  static constexpr int32_t SeJingleBattleReady = 45;
  static constexpr int32_t SeJingleBattleStart = 46;
  static constexpr int32_t SeJingleBattleWin = 47;
  static constexpr int32_t SeOpenDoor = 48;
  static constexpr int32_t SePickUpItem = 49;
  static constexpr int32_t SePlayerAtkSword = 50;
  static constexpr int32_t SePlayerAtkSwordHit = 51;
  static constexpr int32_t SePlayerAtkSwordSwing = 52;
  static constexpr int32_t SeResultFailure = 53;
  static constexpr int32_t SeSceneChange01 = 54;
  static constexpr int32_t SeThrow1 = 55;
  static constexpr int32_t SeThrow2 = 56;
  static constexpr int32_t SeUiTap01 = 57;
  static constexpr int32_t SeUiUnlock01 = 58;
  // Like the jingles, the two upgrade sounds have no SE_ID counterpart.
  static constexpr int32_t SeUpgradeEnd = 59;
  static constexpr int32_t SeUpgradeStart = 60;
  static constexpr int32_t SeWaterShot = 61;
  static constexpr int32_t SeWaterSplash = 62;
  // Stands outside the alphabetical order, as the highest audio id.
  static constexpr int32_t SeMineSwitch = 63;

  // The SEID constant of the same name; -1 for SE_ID::None and any value outside 0..57.
  static int32_t GetSEIDInt(SE_ID id);
};

}  // namespace hv
