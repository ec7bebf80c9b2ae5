#pragma once
// AttackType: the attack kinds of the action games (player weapons, the raid boss and
// its minions), sent as numbers inside attack and throw records, and the classes the
// games tell them apart by.

#include <cstdint>
#include <vector>

namespace hv {

enum class AttackType : int32_t {
  NoAttack = -2,
  Default = -1,
  DozerozSword = 0,
  DozerozBomb = 1,
  RirozazBluntAttack1 = 2,
  RirozazBluntAttack2 = 3,
  RirozazHipDrop = 4,
  RirozazTread = 5,
  RirozazSummon = 6,
  RirozazBluntAttack3 = 7,
  RirozazBluntAttack4 = 8,
  RirozazBluntAttack5 = 9,
  RirozazMeteor = 10,
  RirozazDance1 = 11,
  RirozazDance2 = 12,
  RirozazDance3 = 13,
  SakuyaSword = 101,
  SakuyaKunai = 102,
  NemuBrushMelee = 103,
  NemuBrushBomb = 104,
  XiaolangPunch = 105,
  XiaolangBomb = 106,
  XiaolangSword = 107,
  SakuyaShuriken = 108,
  WaterBomb = 109,
  WaterBullet = 110,
  Soybean = 111,
  OniAttack1 = 201,
  OniAttack2 = 202,
  OniAttack3 = 203,
  OniAttack4 = 204,
  OniAttack5 = 205,
  OniAttack6 = 206,
  OniAttack7 = 207,
  OniAttack8 = 208,
  OniAttack9 = 209,
  OniAttack10 = 210,
  OniAttack11 = 211,
  OniAttack12 = 212,
  OniAttack13 = 213,
  OniAttack14 = 214,
  OniAttack15 = 215,
  OniAttack16 = 216,
  OniAttack17 = 217,
  OniAttack18 = 218,
  OniAttack19 = 219,
  OniAttack20 = 220,
  OniAttack21 = 221,
  OniAttack22 = 222,
  OniAttack23 = 223,
  OniAttack24 = 224,
  OniAttack25 = 225,
  OniAttack26 = 226,
  OniAttack27 = 227,
  OniAttack28 = 228,
  OniAttack29 = 229,
  OniAttack30 = 230,
  AkikanMotion1 = 301,
  AkikanMotion2 = 302,
  AkikanMotion3 = 303,
  AkikanMotion4 = 304,
  AkikanMotion5 = 305,
  AkikanMotion6 = 306,
  AkikanMotion7 = 307,
  AkikanMotion8 = 308,
  AkikanMotion9 = 309,
  BatteryAttack = 401,
  MetalRodAttack = 402,
  StuffedToyAttack = 403,
  TradingCardAttack = 404,
  BowAttack = 501,
  AxeAttack = 502,
  FireMagicAttack = 503,
  GunAttack = 504,
  LanceAttack = 505,
  ShieldAttack = 506,
  HammerAttack = 507,
  KonboAttack = 508,
  PunchAttack = 509,
  LightSaberAttack = 510,
  ScytheAttack = 511,
  HandSwordAttack = 512,
  PirateSwordAttack = 513,
  NaginataAttack = 514,
  BombGrenadeAttack = 515,
  CloseCombatAttack = 601,
  ContinuousSword = 602,
  MachineGunAttack = 603,
  ContinuousAxe = 604,
  ContinuousSpear = 605,
  ContinuousHammer = 606,
  ContinuousTwinSword = 607,
};

class AttackTypeExtension {
 public:
  AttackTypeExtension() = delete;

  // The thrown kinds (bombs, bullets, cards, arrows...), in their fixed order.
  static const std::vector<AttackType>& BulletAttackTypes();

  static bool IsBomb(AttackType type);
  // Values 2..100 and 201..500: the boss's and the minions' attacks.
  static bool IsBossAttack(AttackType type);
  static bool IsMeteor(AttackType type);
};

}  // namespace hv
