#pragma once
// ExtraOptions: the option entries a world model's node carries under "ovra_data" in
// its glTF "extras", with the vocabularies of their text values and the converters
// from those texts. The area build, the stage importer and the gimmick importer read
// them through ExtraOptionsBehaviour and ObjectExtraAttributeSearcher.
//
//   auto options = hv::ExtraOptions::FromExtras(R"({"ovra_data":[{"code":11,"data":{"id":"a"}}]})");
//   if (options && !options->ovra_data.empty()) use(options->ovra_data[0].data.id);
//   auto axis = hv::ExtraOptions::Axis::ToEnum(entry.data.axis);      // "z" is Y
//
// Parsing follows the rules of the rest of the glTF document: absent keys keep their
// defaults and unknown keys are ignored; a value of the wrong JSON type, or text that
// is not JSON, throws engine::FormatException. The converters are pure functions.

#include "engine/App/RuntimePlatform.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace hv {

struct ExtraOptions {
  // One option entry: which option (`code`) and its values.
  struct OvraData {
    // The values of an entry, in the format's declaration order. `scale` and
    // `collider_size` default to 1, every other number to 0.
    struct Data {
      std::string type;
      std::string name;
      std::string id;
      float speed = 0.f;
      bool loop = false;
      std::string tag;
      float scale = 1.f;
      std::vector<float> xyz_scale;
      float delay = 0.f;
      float power = 0.f;
      bool is_synchro = false;
      std::string color;
      std::vector<std::string> platform;
      int32_t count = 0;
      int32_t number = 0;
      bool camera = false;
      bool player = false;
      bool see_through = false;
      bool block_audience = false;
      bool auto_close = false;
      std::string direction;
      float distance = 0.f;
      bool turn = false;
      float mass = 0.f;
      bool on_touch = false;
      std::string axis;
      int32_t angle = 0;
      int32_t max_angle = 0;
      std::string stop_behavior;
      bool twist = false;
      bool fade = false;
      bool immediate = false;
      bool default_status = false;
      float toggle_angle = 0.f;
      float push_depth = 0.f;
      std::string shortcut_key;
      float cycle = 0.f;
      std::string additional_effect;
      float collider_size = 1.f;
      std::string timer_control;
      std::string timer_type;
      float time = 0.f;
      bool is_yesterday = false;
      bool is_last_month = false;

      bool operator==(const Data&) const = default;
    };

    // The option None.
    int32_t code = std::numeric_limits<int32_t>::min();
    Data data;

    bool operator==(const OvraData&) const = default;
  };

  // In file order; every consumer walks them in that order.
  std::vector<OvraData> ovra_data;

  bool operator==(const ExtraOptions&) const = default;

  /* PARSING */
  // The options of a node's extras object (its original JSON text): none when the
  // extras have no "ovra_data" key (or it is null), so that the node gets no
  // component; an empty array gives options without entries. Throws
  // engine::FormatException naming the offending key.
  static std::optional<ExtraOptions> FromExtras(std::string_view extrasJson);

  /* VOCABULARIES: exact, case-sensitive comparisons; anything else is the None */
  struct OptionType {
    enum class Type : int32_t {
      Collider = 0,
      Default = 1,
      Move = 2,
      Rotate = 3,
      Swing = 4,
      Door = 5,
      Physics = 6,
      Launch = 7,
      Animation = 9,
      Warp = 10,
      Spawn = 11,
      Gate = 12,
      Media = 13,
      Screen = 14,
      CheckPoint = 15,
      Switch = 16,
      Emission = 17,
      Camera = 20,
      Effect = 22,
      Billboard = 23,
      Info_NFT = 25,
      Ignore_Ambient = 27,
      Info_WebSite = 29,
      Owner_Only = 30,
      NFT = 31,
      Remote_Control = 32,
      NFT_OutLine = 33,
      Video = 34,
      Text_Board = 36,
      Lottery_Result = 38,
      Lottery_Prize = 39,
      Timer_Switch = 40,
      Lottery_Get_Prize = 41,
      EffectTouchedPoint = 42,
      PlatformVisibility = 43,
      AudibleDistance = 44,
      PlaySound = 45,
      CustomTag = 1002,
      QuizDescription = 1003,
      NamePlate = 1004,
      AddressPlate = 1005,
      Guide = 1006,
      ChangeStatus = 1007,
      ProfileImage = 1008,
      Event_Board = 1009,
      Ranking_Board = 1010,
      Open_AreaMap = 1011,
      Ranking_Board_Update_Switch = 1012,
      Entrance_Event_Sign = 1013,
      FieldItem = 1014,
      RandomAppearance = 1015,
      WordCheck = 1016,
      GetItem = 1019,
      ItemGot = 1020,
      ItemLight = 1021,
      FieldItemEffect = 1022,
      GameVisible = 1023,
      MatchingArea = 1025,
      KunaiRaidSwitch = 3001,
      RaidKillZone = 3002,
      NovimRunDetector = 3003,
      SheepSpawnPoint = 4001,
      SheepShop = 4002,
      SheepArea = 4003,
      QK_Resource = 5001,
      QK_Tutorial = 5002,
      None = std::numeric_limits<int32_t>::min(),
    };
    // Every code is valid in a file; one without a name equals no named option.
    static constexpr Type ToEnum(int32_t code) { return static_cast<Type>(code); }
  };

  struct ColliderType {
    enum class ShapeType : int32_t { Box = 0, Mesh = 1, Sphere = 2, Capsule = 3, None = 4 };
    static ShapeType ToEnum(std::string_view text);
  };

  struct Move {
    enum class Type : int32_t { Straight = 0, Parabolic = 1, None = 2 };
    static Type ToEnum(std::string_view text);
    static std::string ToString(Type value);
  };

  // The world's own axis words: x, y and z are the engine's -x, -z and +y.
  struct Axis {
    enum class AxisType : int32_t { X = 0, Y = 1, Z = 2, X_Reverse = 3, Y_Reverse = 4, Z_Reverse = 5, None = 6 };
    static AxisType ToEnum(std::string_view text);
    static std::string ToString(AxisType value);
    // The matching component of the transform's world Euler angles (degrees); NaN
    // for None and values without a name.
    static float ToEulerAngles(const engine::Transform& transform, AxisType value);
    static engine::Vector3 ToVector(AxisType value);
  };

  struct Door {
    enum class DoorType : int32_t {
      MoveX = 0,
      MoveX_Reverse = 1,
      MoveY = 2,
      MoveY_Reverse = 3,
      MoveZ = 4,
      MoveZ_Reverse = 5,
      Hide = 6,
      RotateRight = 7,
      RotateLeft = 8,
      None = 9,
    };
    static DoorType ToEnum(std::string_view text);
  };

  struct CharacterAnimation {
    enum class AnimationType : int32_t { SitChair = 0, Sit = 1, None = 2 };
    static AnimationType ToEnum(std::string_view text);
  };

  struct Switch {
    enum class SwitchType : int32_t { Toggle = 0, Push = 1, Area01 = 2, Area02 = 3, None = 4 };
    enum class ConditionType : int32_t { Switch_On = 0, Switch_Off = 1, None = 2 };
    enum class StopBehaviorType : int32_t { Return = 0, Stop = 1, None = 2 };
    static SwitchType ToSwitchType(std::string_view text);
    static bool IsSwitch(std::string_view text) { return ToSwitchType(text) != SwitchType::None; }
    static ConditionType ToConditionType(std::string_view text);
    // "stop" is Stop; everything else (the empty text included) is Return.
    static StopBehaviorType ToStopBehaviorType(std::string_view text);
  };

  struct AdditionalEffect {
    enum class AdditionalEffectType : int32_t { Bounce = 0, None = 1 };
    static AdditionalEffectType ToEnum(std::string_view text);
  };

  struct Timer {
    enum class TimerControlType : int32_t { Start = 0, Stop = 1, Reset = 2, None = 3 };
    enum class TimerType : int32_t { CountUp = 0, CountDown = 1, None = 2 };
    static TimerControlType ToTimerControlType(std::string_view text);
    static TimerType ToTimerType(std::string_view text);
  };

  struct ColorData {
    // A colour name of the text boards; transparent black for any other text.
    static engine::Color ToColor(std::string_view text);
  };

  // The platform names of `platform` lists (PlatformVisibility).
  struct Platform {
    // "android", "ios", "win", "mac" or "web"; any other platform throws
    // engine::NotSupportedException "<name> is not supported".
    static std::string ToString(engine::RuntimePlatform platform);
    static std::string EditorPlatform() { return "android"; }
  };
};

void from_json(const nlohmann::json& j, ExtraOptions& options);
void from_json(const nlohmann::json& j, ExtraOptions::OvraData& entry);
void from_json(const nlohmann::json& j, ExtraOptions::OvraData::Data& data);

}  // namespace hv
