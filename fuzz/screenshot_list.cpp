// A page of the user's uploaded screenshots as ProtoAPIService parses it, and the
// gallery's reading of it: the next page, and one cell key per record that starts with
// the record's JSON and ends with its small address and the tab.

#include "FuzzCheck.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"

#include "qk-screenshot.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  proto::ScreenshotListResponse page;
  try {
    page = hv::ProtoAPIService::ToResponse<proto::ScreenshotListResponse>(input);
  } catch (const engine::FormatException&) {
    return 0;
  }
  HV_FUZZ_CHECK(!page.has_nextpageid() || page.nextpageid() == page.nextpageid());
  for (const auto& record : page.screenshots()) {
    for (int tab : {0, 1}) {
      const std::string key = hv::ScreenshotViewer::CellKey(record, tab);
      const std::string json = engine::ProtoJson::Format(record);
      const std::string tail = "_" + record.s() + "_" + std::to_string(tab);
      HV_FUZZ_CHECK(key.rfind(json, 0) == 0);
      HV_FUZZ_CHECK(key.size() == json.size() + tail.size());
      HV_FUZZ_CHECK(key.compare(key.size() - tail.size(), tail.size(), tail) == 0);
    }
    // The record's text form reads back as the same record.
    proto::ScreenshotUrl again;
    engine::ProtoJson::Parse(engine::ProtoJson::Format(record), again);
    HV_FUZZ_CHECK(again.s() == record.s() && again.l() == record.l());
  }
  return 0;
}
