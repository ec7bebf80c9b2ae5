#pragma once
// EnvironmentMasterData: the parsed "environment.json" of a world (ambient colour,
// emission, model groups, effects, staff-only areas, music, fog, background, skybox,
// gravity, player movement, object animation). The stage manager applies its
// entries and compares each with the last one applied, so an unchanged entry is
// skipped when the file is loaded again.
//
//   auto env = engine::RecordJson::FromJson<hv::EnvironmentMasterData>(text);
//   for (const auto& e : env.Environments()) Apply(hv::AreaEnvironment::ToEnum(e.type), e.data);
//
// Plain values; main thread, like everything that reads them.

#include "engine/Data/RecordJson.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AreaEnvironment {
 public:
  AreaEnvironment() = delete;
  // Values 2..4 have no member.
  enum class Type : int32_t {
    None = -1,
    AmbientColor = 0,
    Emission = 1,
    Model = 5,
    Effect = 6,
    StaffOnly = 7,
    BGM = 8,
    Fog = 9,
    BackGround = 10,
    SkyBox = 11,
    Gravity = 12,
    PlayerStatus = 13,
    ObjectAnim = 14,
  };
  // Exact, case-sensitive; none or any other text is None.
  static Type ToEnum(std::optional<std::string_view> text);
};

class FogData {
 public:
  FogData() = delete;
  static constexpr std::string_view Linear = "linear";
  static constexpr std::string_view Exponential = "exponential";
  static constexpr std::string_view ExponentialSquared = "exponential_squared";
  // The renderer's fog mode number (linear 1, exponential 2, exponential squared 3);
  // anything else, none included, is linear.
  static int32_t ToEnum(std::optional<std::string_view> text);
};

struct EnvironmentMasterData {
  struct Data {
    struct Environment {
      struct Data {
        static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
        bool enable = false;
        bool visible = false;
        std::string target_group;
        std::string effect_type;
        std::string uri;
        std::string mode;
        std::string value;
        std::vector<int32_t> color;
        int32_t alpha = 0;
        float intensity = kUnset;
        float exposure = kUnset;
        float scale = kUnset;
        float rotation = kUnset;
        float volume = 1.f;
        float strength = kUnset;
        int32_t jump_count = 2;
        float jump_power = 1.f;
        float move_speed = 1.f;

        // The change test of the stage manager: floats within 0.01 (NaN counts as
        // equal); exposure, strength and the player-status values take no part.
        bool Equals(const Data* other) const;
      };

      // Absent (not merely empty) when the file leaves the key out; an absent name
      // or kind equals only another absent one.
      std::optional<std::string> name;
      std::optional<std::string> type;
      Data data;

      bool Equals(const Environment* other) const;
    };

    // Absent (not merely empty) when the file leaves the key out.
    std::optional<std::vector<Environment>> environments;

    bool Equals(const Data* other) const;
  };

  std::shared_ptr<Data> current;
  std::shared_ptr<Data> origin;

  // The entries in force: `current`'s when it holds a list, else `origin`'s.
  const std::vector<Data::Environment>& Environments() const;
  // Both sides' `current` and `origin` are expected to be present.
  bool Equals(const EnvironmentMasterData* other) const;

  // Integers 0..255 as a colour: four give RGBA, three RGB with alpha 1, none or
  // any other length transparent black. Throws std::overflow_error for an element
  // outside 0..255, whatever the length.
  static engine::Color ConvertIntArrayToColor(const std::vector<int32_t>* array);
  // Exactly three integers as a vector; anything else the zero vector.
  static engine::Vector3 ConvertIntArrayToVector3(const std::vector<int32_t>* array);
};
HV_RECORD(EnvironmentMasterData::Data::Environment::Data, enable, visible, target_group, effect_type, uri, mode, value,
          color, alpha, intensity, exposure, scale, rotation, volume, strength, jump_count, jump_power, move_speed)
HV_RECORD(EnvironmentMasterData::Data::Environment, name, type, data)
HV_RECORD(EnvironmentMasterData::Data, environments)
HV_RECORD(EnvironmentMasterData, current, origin)

}  // namespace hv
