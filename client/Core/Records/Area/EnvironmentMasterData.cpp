/*
 * Converts the texts and integer arrays of a parsed environment into enums, colours and vectors,
 * and decides whether two environments differ. A comparison runs from the whole record through
 * current and origin to their entry lists and then to each entry's values, ending at the first
 * difference. Each level takes a pointer and answers false for null. Unknown texts and unexpected
 * array lengths fall back to a default, while a colour component out of range throws.
 */
#include "Core/Records/Area/EnvironmentMasterData.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace hv {

namespace {

// Fails only when the difference is a number above 0.01, so NaN on either side passes.
bool Near(float a, float b) { return !(std::fabs(a - b) > 0.01f); }

}  // namespace

AreaEnvironment::Type AreaEnvironment::ToEnum(std::optional<std::string_view> text) {
  // The size must equal the number of rows. One too many would add a row with an empty text and
  // the value 0, and "" would then convert to AmbientColor.
  static constexpr std::array<std::pair<std::string_view, Type>, 12> kTypes{{
      {"ambient-color", Type::AmbientColor},
      {"emission", Type::Emission},
      {"model", Type::Model},
      {"effect", Type::Effect},
      {"staff-only", Type::StaffOnly},
      {"bgm", Type::BGM},
      {"fog", Type::Fog},
      {"background", Type::BackGround},
      {"skybox", Type::SkyBox},
      {"gravity", Type::Gravity},
      {"player-status", Type::PlayerStatus},
      {"object-anim", Type::ObjectAnim},
  }};
  if (!text) return Type::None;
  for (const auto& [name, type] : kTypes) {
    if (name == *text) return type;
  }
  return Type::None;
}

int32_t FogData::ToEnum(std::optional<std::string_view> text) {
  // Comparing an empty optional with a text is simply false, so a missing text needs no test of
  // its own and reaches the last line.
  if (text == Exponential) return 2;
  if (text == ExponentialSquared) return 3;
  return 1;
}

bool EnvironmentMasterData::Data::Environment::Data::Equals(const Data* other) const {
  if (other == nullptr) return false;
  // The tolerance means equality does not chain: 1.000 equals 1.008 and 1.008 equals 1.016, but
  // 1.000 and 1.016 differ. Texts, colours, flags and alpha must match exactly.
  return target_group == other->target_group && color == other->color && Near(intensity, other->intensity) &&
         enable == other->enable && effect_type == other->effect_type && visible == other->visible &&
         Near(scale, other->scale) && uri == other->uri && Near(volume, other->volume) && mode == other->mode &&
         Near(rotation, other->rotation) && value == other->value && alpha == other->alpha;
}

bool EnvironmentMasterData::Data::Environment::Equals(const Environment* other) const {
  return other != nullptr && name == other->name && type == other->type && data.Equals(&other->data);
}

bool EnvironmentMasterData::Data::Equals(const Data* other) const {
  if (other == nullptr) return false;
  // An absent list counts as empty here, although Environments() treats the two differently.
  static const std::vector<Environment> kNone;
  const auto& mine = environments ? *environments : kNone;
  const auto& theirs = other->environments ? *other->environments : kNone;
  // Needed before the loop, which indexes both lists with the same i. Entries are paired by
  // position, so a changed order is a difference.
  if (mine.size() != theirs.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (!mine[i].Equals(&theirs[i])) return false;
  }
  return true;
}

const std::vector<EnvironmentMasterData::Data::Environment>& EnvironmentMasterData::Environments() const {
  // Static because the function returns a reference, which must outlive the call. The other
  // results point into current or origin and last only as long as that data and its list.
  static const std::vector<Data::Environment> kNone;
  if (current && current->environments) return *current->environments;
  return origin && origin->environments ? *origin->environments : kNone;
}

bool EnvironmentMasterData::Equals(const EnvironmentMasterData* other) const {
  if (other == nullptr) return false;
  // Absent sides compare equal only to absent sides: the comparison is meant for
  // fully loaded masters, and a null here must not crash the stage manager.
  auto same = [](const std::shared_ptr<Data>& a, const std::shared_ptr<Data>& b) {
    if (!a || !b) return !a && !b;
    return a->Equals(b.get());
  };
  return same(current, other->current) && same(origin, other->origin);
}

engine::Color EnvironmentMasterData::ConvertIntArrayToColor(const std::vector<int32_t>* array) {
  if (array == nullptr || array->empty()) return engine::Color(0, 0, 0, 0);
  std::vector<float> channels;
  channels.reserve(array->size());
  for (int32_t element : *array) {
    // Runs before the length is looked at, so {300, 0} throws instead of giving transparent black.
    // An accepted 51 becomes 51 / 255 = 0.2.
    if (element < 0 || element > 255) throw std::overflow_error("Colour component is outside 0..255");
    channels.push_back(static_cast<float>(element) / 255.f);
  }
  if (channels.size() == 4) return engine::Color(channels[0], channels[1], channels[2], channels[3]);
  if (channels.size() == 3) return engine::Color(channels[0], channels[1], channels[2], 1.f);
  return engine::Color(0, 0, 0, 0);
}

engine::Vector3 EnvironmentMasterData::ConvertIntArrayToVector3(const std::vector<int32_t>* array) {
  // The size test also guards the three index reads below. Unlike colours, elements are neither
  // scaled nor range-checked, so {1, -2, 3} is kept as it is.
  if (array == nullptr || array->size() != 3) return engine::Vector3(0, 0, 0);
  return engine::Vector3(static_cast<float>((*array)[0]), static_cast<float>((*array)[1]),
                         static_cast<float>((*array)[2]));
}

}  // namespace hv
