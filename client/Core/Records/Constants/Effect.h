#pragma once
// Effect: the type names of effect entries in the effect master; EffectControlType:
// the play and stop texts of an effect gimmick's command.

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

class Effect {
 public:
  Effect() = delete;
  static constexpr std::string_view PaperShower = "paper-shower";
  static constexpr std::string_view FallPaperShower = "fall-paper-shower";
  static constexpr std::string_view Fire = "fire";
};

class EffectControlType {
 public:
  EffectControlType() = delete;
  enum class Type : int32_t { Play = 0, Stop = 1, None = 2 };
  static constexpr std::string_view Play = "play";
  static constexpr std::string_view Stop = "stop";

  static Type ChangeStringToEnum(std::string_view text) {
    if (text == Play) return Type::Play;
    if (text == Stop) return Type::Stop;
    return Type::None;
  }
  static std::string ChangeEnumToString(Type type) {
    if (type == Type::Play) return std::string(Play);
    if (type == Type::Stop) return std::string(Stop);
    return {};
  }
};

}  // namespace hv
