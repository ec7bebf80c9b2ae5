/*
 * Turns sound names into compile-time integers that index the audio master's lists directly, with
 * no lookup by name in between. Effects and music are numbered separately, each from 0, so the
 * same integer can mean SeActionJump or Bgm01 depending on the list it is used with. The values
 * are plain std::int32_t, so the compiler does not catch an id passed to the wrong list.
 */
#pragma once
// SEID and BGMID: the ids of the app's sound effects and of its music track. An id is
// the position of its sound in the audio master's list, so the master must list the
// sounds in this order: 0 to 62 alphabetically by file name, then SeMineSwitch (63),
// which was added last.
//
//   hv::ISoundEffectService::Current().PlaySE(hv::SEID::SeUiTap01, 1.f);
//
// Plain constants; no state.

#include <cstdint>

namespace hv {

// The ids run from 0 to 63 without gaps. A new effect fits at the end, as 64 with Count raised to
// 65, and leaves the others alone; inserting it alphabetically would renumber each id after it and
// require the same shift in the master's list.
struct SEID {
  static constexpr std::int32_t SeActionJump = 0;
  static constexpr std::int32_t SeAppearTarget = 1;
  static constexpr std::int32_t SeAttackLiquid = 2;
  static constexpr std::int32_t SeAttackPoison = 3;
  static constexpr std::int32_t SeBossAtkHipdrop = 4;
  static constexpr std::int32_t SeBossAtkJump = 5;
  static constexpr std::int32_t SeBossAtkKick = 6;
  static constexpr std::int32_t SeBossAtkMeteor = 7;
  static constexpr std::int32_t SeBossAtkPoison = 8;
  static constexpr std::int32_t SeBossAtkSwingAround1 = 9;
  static constexpr std::int32_t SeBossAtkSwingAround2 = 10;
  static constexpr std::int32_t SeBossAtkSwingDown1 = 11;
  static constexpr std::int32_t SeBossAtkSwingDown2 = 12;
  static constexpr std::int32_t SeBossDead = 13;
  static constexpr std::int32_t SeBossDestroy1 = 14;
  static constexpr std::int32_t SeBossDestroy2 = 15;
  static constexpr std::int32_t SeBossSleeping = 16;
  static constexpr std::int32_t SeBossTalk1 = 17;
  static constexpr std::int32_t SeBossTalk2 = 18;
  static constexpr std::int32_t SeBossTalk3 = 19;
  static constexpr std::int32_t SeBossVoice1 = 20;
  static constexpr std::int32_t SeBossVoice2 = 21;
  static constexpr std::int32_t SeBossVoice3 = 22;
  static constexpr std::int32_t SeBossVoice4 = 23;
  static constexpr std::int32_t SeBossVoice5 = 24;
  static constexpr std::int32_t SeBossVoice6 = 25;
  static constexpr std::int32_t SeBossVoice7 = 26;
  static constexpr std::int32_t SeBurst = 27;
  static constexpr std::int32_t SeCameraShutter = 28;
  static constexpr std::int32_t SeChestOpen = 29;
  static constexpr std::int32_t SeDamage = 30;
  static constexpr std::int32_t SeDown = 31;
  static constexpr std::int32_t SeExplosionV1 = 32;
  static constexpr std::int32_t SeExplosionV2 = 33;
  static constexpr std::int32_t SeExplosionV3 = 34;
  static constexpr std::int32_t SeExplosionV4 = 35;
  static constexpr std::int32_t SeFill = 36;
  static constexpr std::int32_t SeFireworks = 37;
  static constexpr std::int32_t SeGameover = 38;
  static constexpr std::int32_t SeGun = 39;
  static constexpr std::int32_t SeItemChestAppear = 40;
  static constexpr std::int32_t SeItemChestOpened = 41;
  static constexpr std::int32_t SeItemDrop = 42;
  static constexpr std::int32_t SeItemReceived = 43;
  static constexpr std::int32_t SeJingleBattleLose = 44;
  static constexpr std::int32_t SeJingleBattleReady = 45;
  static constexpr std::int32_t SeJingleBattleStart = 46;
  static constexpr std::int32_t SeJingleBattleWin = 47;
  static constexpr std::int32_t SeOpenDoor = 48;
  static constexpr std::int32_t SePickUpItem = 49;
  // A name that is the beginning of others sorts ahead of them, hence 50 here, then Hit at 51 and
  // Swing at 52.
  static constexpr std::int32_t SePlayerAtkSword = 50;
  static constexpr std::int32_t SePlayerAtkSwordHit = 51;
  static constexpr std::int32_t SePlayerAtkSwordSwing = 52;
  static constexpr std::int32_t SeResultFailure = 53;
  static constexpr std::int32_t SeSceneChange01 = 54;
  static constexpr std::int32_t SeThrow1 = 55;
  static constexpr std::int32_t SeThrow2 = 56;
  static constexpr std::int32_t SeUiTap01 = 57;
  static constexpr std::int32_t SeUiUnlock01 = 58;
  static constexpr std::int32_t SeUpgradeEnd = 59;
  static constexpr std::int32_t SeUpgradeStart = 60;
  static constexpr std::int32_t SeWaterShot = 61;
  static constexpr std::int32_t SeWaterSplash = 62;
  // By name it would belong at 48, before SeOpenDoor. Standing last, it leaves the ids 48 to 62
  // unmoved.
  static constexpr std::int32_t SeMineSwitch = 63;
  // One past the highest id and not an id itself: a valid id satisfies 0 <= id < Count.
  static constexpr std::int32_t Count = 64;
};

// Indexes the music list, which has no part in SEID::Count.
struct BGMID {
  static constexpr std::int32_t Bgm01 = 0;
};

}  // namespace hv
