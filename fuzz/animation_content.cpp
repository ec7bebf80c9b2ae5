// Emote and motion content: the clip and override-controller files of the animation
// catalog (engine/Animation/AnimationAssets) and the emote and motion lists with their
// records (client/Core/Services/Download/ResourceResults, Emote/, Motion/). The first
// byte picks the parser, the rest is the file. A file either throws a std::exception
// or gives content that holds together: a list's records read back from their own text.

#include "FuzzCheck.h"

#include "Core/Services/Download/ResourceResults.h"
#include "Core/Players/Emote/EmoteRecords.h"
#include "Core/Players/Motion/MotionRecords.h"
#include "engine/Animation/AnimationAssets.h"
#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

template <class T>
void ReadEntries(const std::optional<std::vector<nlohmann::json>>& entries) {
  if (!entries) return;
  for (const nlohmann::json& entry : *entries) {
    T record;
    try {
      record = engine::RecordJson::FromJson<T>(entry.dump());
    } catch (const std::exception&) {
      continue;
    }
    const std::string text = engine::RecordJson::ToJson(record);
    HV_FUZZ_CHECK(engine::RecordJson::ToJson(engine::RecordJson::FromJson<T>(text)) == text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 4) {
      case 0: {
        auto clip = engine::AnimationAssets::ParseClip(text, "clip");
        HV_FUZZ_CHECK(clip && clip->length() >= 0);
        break;
      }
      case 1: {
        auto controller = engine::AnimationAssets::ParseOverrideController(text);
        for (const auto& state : controller->states()) HV_FUZZ_CHECK(controller->ClipFor(state) != nullptr);
        break;
      }
      case 2: {
        hv::ResultAnimationEmoteEmoteList emotes;
        emotes.OnReceivedJson(text);
        HV_FUZZ_CHECK(emotes.Data != nullptr);
        ReadEntries<hv::EmoteJsonData>(emotes.Data->emotes);
        break;
      }
      default: {
        hv::ResultAnimationMotionMotionList motions;
        motions.OnReceivedJson(text);
        HV_FUZZ_CHECK(motions.Data != nullptr);
        ReadEntries<hv::MotionJsonData>(motions.Data->motions);
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
