/*
 * Checks how ExtraOptions parses extras and converts words, and which flags
 * ObjectExtraAttributeSearcher derives from the parsed entries. Parse turns extras text into a
 * record; Derive wraps a bare entry list, parses it and runs the search; SetFlags turns the
 * resulting attribute into flag names that can be compared as a list. Table-driven tests loop over
 * their cases and attach the case's text, name or code to a failure, so a broken row can be found
 * from the output alone.
 */
#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace hv;
using Data = ExtraOptions::OvraData::Data;

// Throws when there is no list, since a gtest ASSERT cannot be used in a function that returns a
// value; the exception fails the calling test and shows the text. A FormatException from
// FromExtras passes straight through.
ExtraOptions Parse(const std::string& extras) {
  auto options = ExtraOptions::FromExtras(extras);
  if (!options) throw std::runtime_error("no ovra_data in " + extras);
  return *options;
}

// The set flags of an attribute by name, for readable failures.
std::vector<std::string> SetFlags(const ObjectAttribute& attribute) {
  // Names come out in the order of ObjectAttribute::Flags(), not in that of the entries, so
  // expected lists have to be written in that order.
  std::vector<std::string> names;
  for (const auto& [name, flag] : ObjectAttribute::Flags()) {
    if (attribute.*flag) names.emplace_back(name);
  }
  return names;
}

// Takes the array with its brackets: [{"code":2}] becomes {"ovra_data":[{"code":2}]}.
ObjectAttribute Derive(const std::string& entries) { return ObjectExtraAttributeSearcher::Search(Parse(R"({"ovra_data":)" + entries + "}")); }

/* PARSING */

TEST(ExtraOptionsTest, ReadsEveryFieldOfAnEntryInFileOrder) {
  // The input also holds what parsing must tolerate: unknown keys at the root and inside data, an
  // integer for a float field (distance 3), a double for an integer field (angle 90.0), and
  // entries lacking code or data.
  const auto options = Parse(R"({"name_of_tool": "x", "ovra_data": [
      {"code": 5, "data": {"type": "move_z", "distance": 3, "auto_close": true, "angle": 90.0, "unknown": [1]}},
      {"code": 22, "data": {"type": "sparkle", "scale": 2.5, "xyz_scale": [1, 2.5, -3], "loop": true,
                            "cycle": 0.25, "additional_effect": "bounce", "collider_size": 0.5}},
      {"code": 43, "data": {"platform": ["android", "ios"], "number": -7, "count": 2147483647}},
      {"data": {"id": "lobby"}},
      {"code": 11}]})");
  // ASSERT rather than EXPECT, because the lines below index up to entry 4 and would read past the
  // end of a shorter list.
  ASSERT_EQ(options.ovra_data.size(), 5u);

  const Data& door = options.ovra_data[0].data;
  EXPECT_EQ(options.ovra_data[0].code, 5);
  EXPECT_EQ(door.type, "move_z");
  EXPECT_EQ(door.distance, 3.f);
  EXPECT_TRUE(door.auto_close);
  EXPECT_EQ(door.angle, 90);  // an integral double is an integer

  const Data& effect = options.ovra_data[1].data;
  // Exact comparison works for these floats because values such as 2.5, 0.25 and 0.5 have exact
  // binary forms.
  EXPECT_EQ(effect.scale, 2.5f);
  EXPECT_EQ(effect.xyz_scale, (std::vector<float>{1.f, 2.5f, -3.f}));
  EXPECT_TRUE(effect.loop);
  EXPECT_EQ(effect.cycle, 0.25f);
  EXPECT_EQ(effect.additional_effect, "bounce");
  EXPECT_EQ(effect.collider_size, 0.5f);

  EXPECT_EQ(options.ovra_data[2].data.platform, (std::vector<std::string>{"android", "ios"}));
  EXPECT_EQ(options.ovra_data[2].data.number, -7);
  // The largest int32_t, which the range check must still let through.
  EXPECT_EQ(options.ovra_data[2].data.count, 2147483647);

  EXPECT_EQ(options.ovra_data[3].code, INT32_MIN);  // no code: the option None
  EXPECT_EQ(options.ovra_data[3].data.id, "lobby");
  // Compares whole records through the defaulted operator==, so a stray value in any field fails,
  // including fields that no other line here names.
  EXPECT_EQ(options.ovra_data[4].data, Data());  // no data: every default
}

TEST(ExtraOptionsTest, DefaultsAreOneForScaleAndColliderSizeAndZeroOrEmptyElsewhere) {
  // Data is copied out because the record returned by Parse dies at the end of this statement; a
  // reference to its element would dangle.
  const Data d = Parse(R"({"ovra_data":[{"code":0,"data":{}}]})").ovra_data[0].data;
  EXPECT_EQ(d.scale, 1.f);
  EXPECT_EQ(d.collider_size, 1.f);
  for (float v : {d.speed, d.delay, d.power, d.distance, d.mass, d.toggle_angle, d.push_depth, d.cycle, d.time}) {
    EXPECT_EQ(v, 0.f);
  }
  EXPECT_EQ(d.count + d.number + d.angle + d.max_angle, 0);
  EXPECT_TRUE(d.type.empty() && d.name.empty() && d.id.empty() && d.tag.empty() && d.stop_behavior.empty());
  EXPECT_TRUE(d.xyz_scale.empty() && d.platform.empty());
  EXPECT_FALSE(d.loop || d.camera || d.player || d.see_through || d.default_status || d.is_last_month);
}

TEST(ExtraOptionsTest, ExtrasWithoutAnOptionListGiveNoOptions) {
  // A missing key and a null one both give no options at all, while an empty array gives options
  // without entries. The two results must stay distinct, as a caller can act on has_value() alone.
  EXPECT_FALSE(ExtraOptions::FromExtras("{}").has_value());
  EXPECT_FALSE(ExtraOptions::FromExtras(R"({"other": 1})").has_value());
  EXPECT_FALSE(ExtraOptions::FromExtras(R"({"ovra_data": null})").has_value());
  const auto empty = ExtraOptions::FromExtras(R"({"ovra_data": []})");
  // Guards the dereference on the next line.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->ovra_data.empty());

  // A null value reads as an absent one, as elsewhere in the document.
  const auto nulls = Parse(R"({"ovra_data": [{"code": null, "data": {"scale": null, "id": null, "loop": null}}]})");
  // Equal to an untouched entry, so a null code stays INT32_MIN and a null scale stays 1 instead
  // of turning into 0.
  EXPECT_EQ(nulls.ovra_data[0], ExtraOptions::OvraData());
}

TEST(ExtraOptionsTest, WrongTypesAndBrokenTextAreFormatErrorsNamingTheKey) {
  struct Case {
    const char* extras;
    const char* named;  // part of the message
  };
  // Neighbouring rows mark boundaries. 1e400 exceeds a double and fails in the JSON parser,
  // whereas 1e300 parses and fails only when narrowed to float. 4294967296 is 2^32, which plain
  // truncation would turn into 0, the valid code of Collider. The row with an empty first entry
  // proves that the path carries the real index, [1].
  const Case cases[] = {
      {R"({"ovra_data": [)", "not JSON"},
      {R"({"ovra_data": [{"data": {"speed": 1e400}}]})", "not JSON"},
      {R"([1, 2])", "extras must be an object"},
      {R"({"ovra_data": {"code": 1}})", "ovra_data must be an array"},
      {R"({"ovra_data": [1]})", "ovra_data[0] must be an object"},
      {R"({"ovra_data": [{"code": "5"}]})", "ovra_data[0].code must be a 32-bit integer"},
      {R"({"ovra_data": [{"code": 4294967296}]})", "ovra_data[0].code must be a 32-bit integer"},
      {R"({"ovra_data": [{"code": 2, "data": []}]})", "ovra_data[0].data must be an object"},
      {R"({"ovra_data": [{}, {"data": {"speed": "fast"}}]})", "ovra_data[1].data.speed must be a number"},
      {R"({"ovra_data": [{"data": {"speed": 1e300}}]})", "ovra_data[0].data.speed must be a 32-bit float"},
      {R"({"ovra_data": [{"data": {"loop": 1}}]})", "ovra_data[0].data.loop must be true or false"},
      {R"({"ovra_data": [{"data": {"angle": 30.5}}]})", "ovra_data[0].data.angle must be a 32-bit integer"},
      {R"({"ovra_data": [{"data": {"id": 7}}]})", "ovra_data[0].data.id must be a text"},
      {R"({"ovra_data": [{"data": {"xyz_scale": [1, "2"]}}]})", "ovra_data[0].data.xyz_scale[1] must be a number"},
      {R"({"ovra_data": [{"data": {"platform": "android"}}]})", "ovra_data[0].data.platform must be an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extras);
    // Caught by hand instead of with EXPECT_THROW because the message has to be inspected. An
    // exception of another type is not caught here and fails the test.
    try {
      (void)ExtraOptions::FromExtras(c.extras);
      // Reached only when FromExtras returned without throwing.
      ADD_FAILURE() << "parsed";
    } catch (const engine::FormatException& e) {
      // A substring is enough, so the tables need not repeat the "node options: " prefix or the
      // parser's own wording.
      EXPECT_NE(e.Message().find(c.named), std::string::npos) << e.Message();
    }
  }
}

/* CONVERTERS */

TEST(ExtraOptionsTest, AxisWordsNameTheEngineAxesCaseSensitively) {
  using Axis = ExtraOptions::Axis;
  using T = Axis::AxisType;
  // The last three rows are near misses: wrong case, empty text, and an underscore where the
  // hyphen belongs. All must give None.
  const std::pair<const char*, T> words[] = {
      {"x-reverse", T::X}, {"z", T::Y},         {"y-reverse", T::Z}, {"x", T::X_Reverse},
      {"z-reverse", T::Y_Reverse}, {"y", T::Z_Reverse}, {"Z", T::None},  {"", T::None}, {"x_reverse", T::None},
  };
  for (const auto& [word, axis] : words) {
    EXPECT_EQ(Axis::ToEnum(word), axis) << word;
    // The way back is tested for named axes only: many words lead to None, and ToString(None) is
    // empty.
    if (axis != T::None) {
      EXPECT_EQ(Axis::ToString(axis), word);
    }
  }
  EXPECT_EQ(Axis::ToString(T::None), "");
  // 42 has no enumerator, but the enum's underlying type is fixed as int32_t, so the cast is well
  // defined and must end in the empty text.
  EXPECT_EQ(Axis::ToString(static_cast<T>(42)), "");

  EXPECT_EQ(Axis::ToVector(T::X), engine::Vector3(1, 0, 0));
  EXPECT_EQ(Axis::ToVector(T::Y_Reverse), engine::Vector3(0, -1, 0));
  EXPECT_EQ(Axis::ToVector(T::Z_Reverse), engine::Vector3(0, 0, -1));
  EXPECT_EQ(Axis::ToVector(T::None), engine::Vector3(0, 0, 0));
}

TEST(ExtraOptionsTest, AxisEulerAngleIsThatComponentOfTheWorldRotation) {
  engine::testing::TestLoop loop;
  auto* parent = engine::SceneObject::Create("Parent");
  // Parent and child both turn about y, so the angles simply add up: 40 + 30 = 70 in world space.
  // Reading the local rotation instead would give 30 and fail.
  parent->transform().SetLocalEulerDegrees({0, 40, 0});
  auto* node = engine::SceneObject::Create("Node", parent);
  node->transform().SetLocalEulerDegrees({0, 30, 0});
  using T = ExtraOptions::Axis::AxisType;
  EXPECT_NEAR(ExtraOptions::Axis::ToEulerAngles(node->transform(), T::Y), 70.f, 1e-3f);
  // Same sign as for Y: the reversed axis does not negate the angle.
  EXPECT_NEAR(ExtraOptions::Axis::ToEulerAngles(node->transform(), T::Y_Reverse), 70.f, 1e-3f);
  EXPECT_NEAR(ExtraOptions::Axis::ToEulerAngles(node->transform(), T::X), 0.f, 1e-3f);
  // isnan is needed because NaN equals nothing, itself included, so EXPECT_EQ could never pass.
  EXPECT_TRUE(std::isnan(ExtraOptions::Axis::ToEulerAngles(node->transform(), T::None)));
}

TEST(ExtraOptionsTest, TextVocabulariesMapExactWordsAndFallBackToTheirNone) {
  using Door = ExtraOptions::Door::DoorType;
  EXPECT_EQ(ExtraOptions::Door::ToEnum("move_x-reverse"), Door::MoveX);
  // Door words use the world's axes, so "move_z" is a move along the engine's Y, just as the axis
  // word "z" is Y.
  EXPECT_EQ(ExtraOptions::Door::ToEnum("move_z"), Door::MoveY);
  EXPECT_EQ(ExtraOptions::Door::ToEnum("move_y"), Door::MoveZ_Reverse);
  EXPECT_EQ(ExtraOptions::Door::ToEnum("rotate_left"), Door::RotateLeft);
  EXPECT_EQ(ExtraOptions::Door::ToEnum("Hide"), Door::None);

  using Stop = ExtraOptions::Switch::StopBehaviorType;
  // Even "none" and the miscapitalised "Stop" give Return; this vocabulary does not fall back to
  // its None.
  for (const char* text : {"", "return", "Stop", "none"}) EXPECT_EQ(ExtraOptions::Switch::ToStopBehaviorType(text), Stop::Return) << text;
  EXPECT_EQ(ExtraOptions::Switch::ToStopBehaviorType("stop"), Stop::Stop);

  using S = ExtraOptions::Switch::SwitchType;
  EXPECT_EQ(ExtraOptions::Switch::ToSwitchType("area2"), S::Area02);
  EXPECT_TRUE(ExtraOptions::Switch::IsSwitch("push"));
  // Condition words and switch words are separate sets; each is unknown to the other's converter,
  // as the two lines below show from the other side.
  EXPECT_FALSE(ExtraOptions::Switch::IsSwitch("switch-on"));
  EXPECT_EQ(ExtraOptions::Switch::ToConditionType("switch-off"), ExtraOptions::Switch::ConditionType::Switch_Off);
  EXPECT_EQ(ExtraOptions::Switch::ToConditionType("toggle"), ExtraOptions::Switch::ConditionType::None);

  EXPECT_EQ(ExtraOptions::ColliderType::ToEnum("capsule"), ExtraOptions::ColliderType::ShapeType::Capsule);
  EXPECT_EQ(ExtraOptions::ColliderType::ToEnum("Box"), ExtraOptions::ColliderType::ShapeType::None);
  EXPECT_EQ(ExtraOptions::Move::ToEnum("parabolic"), ExtraOptions::Move::Type::Parabolic);
  EXPECT_EQ(ExtraOptions::Move::ToString(ExtraOptions::Move::Type::None), "");
  EXPECT_EQ(ExtraOptions::Move::ToString(ExtraOptions::Move::Type::Straight), "straight");
  EXPECT_EQ(ExtraOptions::CharacterAnimation::ToEnum("sit-chair"), ExtraOptions::CharacterAnimation::AnimationType::SitChair);
  EXPECT_EQ(ExtraOptions::AdditionalEffect::ToEnum("Bounce"), ExtraOptions::AdditionalEffect::AdditionalEffectType::None);
  EXPECT_EQ(ExtraOptions::Timer::ToTimerControlType("reset"), ExtraOptions::Timer::TimerControlType::Reset);
  EXPECT_EQ(ExtraOptions::Timer::ToTimerType("count-down"), ExtraOptions::Timer::TimerType::CountDown);
  EXPECT_EQ(ExtraOptions::Timer::ToTimerType("countdown"), ExtraOptions::Timer::TimerType::None);
}

TEST(ExtraOptionsTest, ColourNamesGiveTheirColourAndAnythingElseTransparentBlack) {
  // "Red" and the empty text stand for unknown names and expect alpha 0. They differ from the
  // "black" row in alpha alone, which is why the loop compares all four components.
  const std::pair<const char*, engine::Color> colours[] = {
      {"red", {1, 0, 0, 1}},
      {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"black", {0, 0, 0, 1}},
      {"Red", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
  };
  for (const auto& [name, colour] : colours) {
    const engine::Color c = ExtraOptions::ColorData::ToColor(name);
    EXPECT_TRUE(c.r == colour.r && c.g == colour.g && c.b == colour.b && c.a == colour.a) << name;
  }
}

TEST(ExtraOptionsTest, PlatformNamesOfThePlatformListsAndUnsupportedPlatforms) {
  using P = engine::RuntimePlatform;
  EXPECT_EQ(ExtraOptions::Platform::ToString(P::Android), "android");
  EXPECT_EQ(ExtraOptions::Platform::ToString(P::IPhone), "ios");
  EXPECT_EQ(ExtraOptions::Platform::ToString(P::Windows), "win");
  EXPECT_EQ(ExtraOptions::Platform::ToString(P::MacOS), "mac");
  EXPECT_EQ(ExtraOptions::Platform::ToString(P::WebBrowser), "web");
  EXPECT_EQ(ExtraOptions::Platform::EditorPlatform(), "android");
  // The Linux case checks the exact message, so it needs a catch block; for the unnamed value 99
  // below, the exception type is enough.
  try {
    (void)ExtraOptions::Platform::ToString(P::Linux);
    ADD_FAILURE() << "Linux has a name";
  } catch (const engine::NotSupportedException& e) {
    EXPECT_EQ(e.Message(), "Linux is not supported");
  }
  EXPECT_THROW((void)ExtraOptions::Platform::ToString(static_cast<P>(99)), engine::NotSupportedException);
}

/* ATTRIBUTE FLAGS */

TEST(ObjectExtraAttributeSearcherTest, EachNamedCodeSetsExactlyItsFlag) {
  // Codes 0 and 9 are left out because their flags depend on the entry's data; the collider and
  // animation tests below cover them. Flag names do not always follow the option's name: 25 is
  // Info_NFT but sets isNFTButton, and 12 is Gate but sets isWarpGate.
  const std::pair<int, const char*> codes[] = {
      {1, "isDefault"}, {2, "isMove"}, {3, "isRotate"}, {4, "isSwing"}, {5, "isDoor"}, {6, "isPhysics"},
      {7, "isLaunch"}, {10, "isWarp"}, {11, "isSpawnPoint"}, {12, "isWarpGate"}, {13, "isMedia"},
      {14, "isScreen"}, {15, "isCheckPoint"}, {16, "isSwitch"}, {17, "isEmission"}, {20, "isCamera"},
      {22, "isEffect"}, {23, "isBillboard"}, {25, "isNFTButton"}, {27, "isIgnore_Ambient"},
      {29, "isInfo_WebSite"}, {30, "isOwner_Only"}, {31, "isNFT"}, {32, "isRemote_Control"},
      {33, "isNFT_OutLine"}, {34, "isVideo"}, {36, "isTextBoard"}, {38, "isLottery_Result"},
      {39, "isLottery_Prize"}, {40, "isTimerSwitch"}, {41, "isLottery_Get_Prize"}, {42, "isEffectTouchedPoint"},
      {43, "isPlatformVisibility"}, {44, "isAudibleDistance"}, {45, "isPlaySound"}, {1002, "isCustomTag"},
      {1003, "isQuizDescription"}, {1004, "isNamePlate"}, {1005, "isAddressPlate"}, {1006, "isGuide"},
      {1007, "isChangeStatus"}, {1008, "isProfileImage"}, {1009, "isEvent_board"}, {1010, "isRankingBoard"},
      {1011, "isOpenAreaMap"}, {1012, "isRankingBoardUpdateSwitch"}, {1013, "isEntranceEventSign"},
      {1014, "isFieldItem"}, {1015, "isRandomAppearance"}, {1016, "isWordCheck"}, {1019, "isGetItem"},
      {1020, "isItemGot"}, {1021, "isItemLight"}, {1022, "isFieldItemEffect"}, {1023, "isGameVisible"},
      {1025, "isMatchingArea"}, {3001, "isKunaiRaidSwitch"}, {3002, "isRaidKillZone"},
      {3003, "isNovimRunDetector"}, {4001, "isSheepSpawnPoint"}, {4002, "isSheepShop"}, {4003, "isSheepArea"},
      {5001, "isQK_Resource"}, {5002, "isQK_Tutorial"},
  };
  for (const auto& [code, flag] : codes) {
    // Comparing with a list of one name also fails when a code sets a second flag.
    EXPECT_EQ(SetFlags(Derive("[{\"code\":" + std::to_string(code) + "}]")), std::vector<std::string>{flag})
        << "code " << code;
  }
  // Codes without a name, and entries without a code, set nothing.
  for (const char* entries : {R"([{"code": 8}])", R"([{"code": 1001}, {"code": -1}])", R"([{"data": {"player": true}}])",
                              R"([{"code": -2147483648}])"}) {
    // The last input writes out INT32_MIN, the same value an entry without a code holds, so both
    // must behave as the option None.
    EXPECT_TRUE(SetFlags(Derive(entries)).empty()) << entries;
  }
  // Pins both ends of the flag order that SetFlags relies on. That order is not by code:
  // isMatchingArea (1025) comes last although codes run up to 5002.
  EXPECT_EQ(ObjectAttribute::Flags().front().first, "isDefault");
  EXPECT_EQ(ObjectAttribute::Flags().back().first, "isMatchingArea");
}

TEST(ObjectExtraAttributeSearcherTest, ColliderEntriesSetShapesOnlyForThePlayerAndTheLastDecidesTheDetails) {
  struct Case {
    const char* entries;
    std::vector<std::string> flags;
  };
  // An unknown shape such as "cone" sets no shape flag, yet its details still count. In the sphere
  // and mesh case, the sphere's see_through is dropped because the mesh entry comes later and
  // leaves it false, so isDither is not expected. The capsule case shows that a later entry of
  // another code does not reset the collider details.
  const Case cases[] = {
      {R"([{"code":0,"data":{"type":"box","player":true,"camera":true}}])", {"isBox", "isCameraCollider"}},
      // Without player: no shape, but camera defaults to false.
      {R"([{"code":0,"data":{"type":"box"}}])", {"isIgnoreCameraCollider"}},
      {R"([{"code":0,"data":{"type":"cone","player":true,"see_through":true,"block_audience":true}}])",
       {"isDither", "isIgnoreCameraCollider", "isStaffOnly"}},
      // Shapes accumulate; the details are the last entry's.
      {R"([{"code":0,"data":{"type":"sphere","player":true,"camera":true,"see_through":true}},
           {"code":0,"data":{"type":"mesh","player":true,"camera":false}}])",
       {"isMesh", "isSphere", "isIgnoreCameraCollider"}},
      {R"([{"code":0,"data":{"type":"capsule","player":true,"camera":true}}, {"code":2}])",
       {"isCapsule", "isCameraCollider", "isMove"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetFlags(Derive(c.entries)), c.flags) << c.entries;
  }
}

TEST(ObjectExtraAttributeSearcherTest, AnimationNamesChooseChairOrAnimation) {
  // Both sitting words lead to the same flag. "Sit" fails the case-sensitive match and counts as
  // an ordinary animation, as does an entry with no name.
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"code":9,"data":{"name":"sit"}}])", "isSitChair"},
      {R"([{"code":9,"data":{"name":"sit-chair"}}])", "isSitChair"},
      {R"([{"code":9,"data":{"name":"wave"}}])", "isAnimation"},
      {R"([{"code":9,"data":{"name":"Sit"}}])", "isAnimation"},
      {R"([{"code":9}])", "isAnimation"},
  };
  for (const auto& [entries, flag] : cases) {
    EXPECT_EQ(SetFlags(Derive(entries)), std::vector<std::string>{flag}) << entries;
  }
}

TEST(ObjectExtraAttributeSearcherTest, DerivesASwitchedDoorWithItsCollider) {
  // The gate of the sample world: a door that opens on a switch, solid for players.
  const ObjectAttribute attribute = Derive(R"([
      {"code": 5, "data": {"type": "move_z", "distance": 3.0, "auto_close": false}},
      {"code": 16, "data": {"tag": "gate", "type": "switch-on"}},
      {"code": 0, "data": {"type": "box", "player": true, "camera": true}}])");
  // The door entry comes first in the input but isDoor follows the collider flags, because the
  // names are listed in flag order.
  EXPECT_EQ(SetFlags(attribute), (std::vector<std::string>{"isBox", "isCameraCollider", "isDoor", "isSwitch"}));
  ObjectAttribute stepwise;
  // Looping directly over a member of the returned record is valid: binding the member extends the
  // life of the whole temporary until the loop ends.
  for (const auto& entry : Parse(R"({"ovra_data":[{"code":5},{"code":16}]})").ovra_data) {
    // Each call adds to the attribute passed in, so isDoor from the first entry must survive the
    // second call.
    ObjectExtraAttributeSearcher::GetAttribute(entry, stepwise);
  }
  EXPECT_TRUE(stepwise.isDoor && stepwise.isSwitch && !stepwise.isBox);
}

}  // namespace
