// The option entries of a world model's node (client/Core/Records/Area): the text of a
// glTF node's "extras" object, as the model importer hands it over. A text either
// throws engine::FormatException and nothing else, or gives options whose flags and
// vocabularies can be derived, the same each time.

#include "FuzzCheck.h"

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"

#include "engine/Core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view extras(reinterpret_cast<const char*>(data), size);
  std::optional<hv::ExtraOptions> options;
  try {
    options = hv::ExtraOptions::FromExtras(extras);
  } catch (const engine::FormatException&) {
    return 0;
  }
  if (!options) return 0;
  HV_FUZZ_CHECK(hv::ExtraOptions::FromExtras(extras) == options);

  const hv::ObjectAttribute attribute = hv::ObjectExtraAttributeSearcher::Search(*options);
  HV_FUZZ_CHECK(!(attribute.isCameraCollider && attribute.isIgnoreCameraCollider));
  for (const auto& entry : options->ovra_data) {
    const auto& d = entry.data;
    (void)hv::ExtraOptions::ColliderType::ToEnum(d.type);
    (void)hv::ExtraOptions::Move::ToString(hv::ExtraOptions::Move::ToEnum(d.type));
    const auto axis = hv::ExtraOptions::Axis::ToEnum(d.axis);
    HV_FUZZ_CHECK(axis == hv::ExtraOptions::Axis::AxisType::None || hv::ExtraOptions::Axis::ToString(axis) == d.axis);
    (void)hv::ExtraOptions::Axis::ToVector(hv::ExtraOptions::Axis::ToEnum(d.direction));
    (void)hv::ExtraOptions::Door::ToEnum(d.type);
    (void)hv::ExtraOptions::CharacterAnimation::ToEnum(d.name);
    (void)hv::ExtraOptions::Switch::IsSwitch(d.type);
    (void)hv::ExtraOptions::Switch::ToConditionType(d.type);
    HV_FUZZ_CHECK(hv::ExtraOptions::Switch::ToStopBehaviorType(d.stop_behavior) !=
                  hv::ExtraOptions::Switch::StopBehaviorType::None);
    (void)hv::ExtraOptions::AdditionalEffect::ToEnum(d.additional_effect);
    (void)hv::ExtraOptions::Timer::ToTimerControlType(d.timer_control);
    (void)hv::ExtraOptions::Timer::ToTimerType(d.timer_type);
    (void)hv::ExtraOptions::ColorData::ToColor(d.color);
  }
  return 0;
}
