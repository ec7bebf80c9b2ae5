// A frame of minion records as a receiver reads it (ReadMinionBatch): whatever the
// bytes, every record it keeps reads its header again to the kind and uid it reported,
// and the kept records, batched again as their simulating client would send them, read
// back to the same list.

#include "FuzzCheck.h"

#include "Core/Records/Socket/RecordText.h"
#include "Core/Games/Raid/Minion/MinionRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  const auto records = hv::ReadMinionBatch(frame);
  if (!records) return 0;
  std::vector<std::string> texts;
  for (const hv::MinionRecordRead& r : *records) {
    const auto header = hv::ReadRecordHeader(r.text);
    HV_FUZZ_CHECK(header && header->uid == r.uid && hv::ToWSDataType(header->ua) == r.ua);
    texts.push_back(r.text);
  }
  const std::vector<std::string> frames = hv::MinionBatches(texts, 20);
  HV_FUZZ_CHECK(frames.size() == (texts.size() + 19) / 20);
  std::size_t index = 0;
  for (const std::string& again : frames) {
    const auto back = hv::ReadMinionBatch(again);
    HV_FUZZ_CHECK(back.has_value());
    for (const hv::MinionRecordRead& r : *back) {
      HV_FUZZ_CHECK(index < texts.size() && r.text == texts[index]);
      ++index;
    }
  }
  HV_FUZZ_CHECK(index == texts.size());
  return 0;
}
