// The file cache's index ("cacheDataList.data", client/Core/Records/Cache/CacheDataList):
// read at start-up from the data directory, so any text either fails the read with an
// exception or gives a list that writes and reads back unchanged.

#include "FuzzCheck.h"

#include "Core/Records/Cache/CacheDataList.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hv::CacheDataList list;
  try {
    list.FromJsonOverride(text);
  } catch (const std::exception&) {
    return 0;
  }
  const std::string written = engine::RecordJson::ToJson(list);
  hv::CacheDataList again;
  again.FromJsonOverride(written);
  HV_FUZZ_CHECK(engine::RecordJson::ToJson(again) == written);
  return 0;
}
