// What the area scene's presenter reads from outside: the payload of a ForceSceneChange
// room record (client/Core/Records/Socket/ForceSceneChangeData.h), read from any record
// text, and the world-id check its area name must pass before anything loads
// (DeepLinkService::IsWorldId). The reader either throws its documented error or gives
// a value that writes back to itself; an accepted name is one the server could list.

#include "FuzzCheck.h"

#include "Core/Records/Socket/ForceSceneChangeData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Services/DeepLink/DeepLinkService.h"

#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const hv::ForceSceneChangeData read = hv::WSSyncData<hv::ForceSceneChangeData>::ConvertTo(text);
    hv::WSSyncData<hv::ForceSceneChangeData> record;
    record.ua = hv::WSDataType::ForceSceneChange;
    record.data = read;
    const auto again = hv::WSSyncData<hv::ForceSceneChangeData>::ConvertTo(engine::RecordJson::ToJson(record));
    // The writer replaces ill-formed UTF-8; well-formed texts come back unchanged.
    if (again.areaName != read.areaName) HV_FUZZ_CHECK(again.areaName.find("\xEF\xBF\xBD") != std::string::npos);
    if (again.spawnPointAddress != read.spawnPointAddress) {
      HV_FUZZ_CHECK(again.spawnPointAddress.find("\xEF\xBF\xBD") != std::string::npos);
    }
    if (hv::DeepLinkService::IsWorldId(read.areaName)) {
      HV_FUZZ_CHECK(!read.areaName.empty() && read.areaName.size() <= 64);
      for (char c : read.areaName) HV_FUZZ_CHECK((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
    }
  } catch (const engine::FormatException&) {
  }
  return 0;
}
