// What the gimmicks read from outside: the payload of a Switch_Gimmick room record
// (client/Core/World/Gimmick/Switch/SyncSwitchData.h), read from any record text, and the
// numeric ids of node options (client/Core/World/Gimmick/Markers/DecimalId.h). Each either
// throws its documented error and nothing else, or gives a value that writes back to
// itself.

#include "FuzzCheck.h"

#include "Core/Records/Socket/WSSyncData.h"
#include "Core/World/Gimmick/Markers/DecimalId.h"
#include "Core/World/Gimmick/Switch/SyncSwitchData.h"

#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  try {
    const hv::SyncSwitchData read = hv::WSSyncData<hv::SyncSwitchData>::ConvertTo(text);
    hv::WSSyncData<hv::SyncSwitchData> record;
    record.ua = hv::WSDataType::Switch_Gimmick;
    record.data = read;
    const hv::SyncSwitchData again = hv::WSSyncData<hv::SyncSwitchData>::ConvertTo(engine::RecordJson::ToJson(record));
    // The writer replaces ill-formed UTF-8; well-formed names come back unchanged.
    HV_FUZZ_CHECK(again.isSwitchOn == read.isSwitchOn);
    if (again.tag != read.tag) HV_FUZZ_CHECK(again.tag.find("\xEF\xBF\xBD") != std::string::npos);
  } catch (const engine::FormatException&) {
  }

  try {
    const int32_t id = hv::ParseDecimalInt32(text);
    HV_FUZZ_CHECK(hv::ParseDecimalInt32(std::to_string(id)) == id);
  } catch (const engine::OverflowException&) {
  } catch (const engine::FormatException&) {
  }
  return 0;
}
