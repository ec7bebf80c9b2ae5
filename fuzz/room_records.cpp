// The game-record readers of the room channel (client/Core/Records/Socket/RecordText): a
// delivered text is split into records and each record's header read, whatever the
// text. What a batch gives writes back to the same batch, and a header read here is
// the one a full JSON reader finds; a record's long strings cut leave a record.

#include "FuzzCheck.h"

#include "Core/Records/Socket/RecordText.h"
#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Data/RecordJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckHeader(const std::string& record) {
  const auto header = hv::ReadRecordHeader(record);
  if (!header) return;
  // Texts with ill-formed UTF-8 are the payload reader's to refuse, not the header's.
  const auto parsed = nlohmann::json::parse(record, nullptr, false);
  if (parsed.is_discarded()) return;
  HV_FUZZ_CHECK(parsed.is_object());
  const auto ua = parsed.find("ua");
  HV_FUZZ_CHECK(ua != parsed.end() && ua->is_number_integer() && ua->get<std::int64_t>() == header->ua);
  const auto uid = parsed.find("uid");
  if (uid != parsed.end() && !uid->is_null()) HV_FUZZ_CHECK(uid->get<std::uint64_t>() == header->uid);
  const auto time = parsed.find("time");
  if (time != parsed.end() && !time->is_null()) HV_FUZZ_CHECK(time->get<std::int64_t>() == header->time);
}

// A record with its long "data" strings under one key cut is still a record, with none
// of them left, and where a full reader finds the last such member long it is cut.
void CheckCut(const std::string& record) {
  std::size_t longest = 0;
  const auto cut = hv::WithoutLongDataString(record, "k", 4, longest);
  const auto parsed = nlohmann::json::parse(record, nullptr, false);
  if (!parsed.is_discarded() && parsed.is_object()) {
    const auto data = parsed.find("data");
    if (data != parsed.end() && data->is_object()) {
      const auto k = data->find("k");
      if (k != data->end() && k->is_string() && k->get<std::string>().size() > 4) HV_FUZZ_CHECK(cut.has_value());
    }
  }
  if (!cut) return;
  HV_FUZZ_CHECK(longest > 4 && cut->size() < record.size());
  std::vector<std::string> records;
  HV_FUZZ_CHECK(hv::SplitRecordText(*cut, records) != hv::RecordTextKind::Invalid);
  std::size_t again = 0;
  HV_FUZZ_CHECK(!hv::WithoutLongDataString(*cut, "k", 4, again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> records;
  const hv::RecordTextKind kind = hv::SplitRecordText(text, records);
  if (kind == hv::RecordTextKind::Invalid) {
    HV_FUZZ_CHECK(records.empty());
    HV_FUZZ_CHECK(!hv::ReadRecordHeader(text));
    return 0;
  }
  if (kind == hv::RecordTextKind::Record) {
    HV_FUZZ_CHECK(records.empty());
    CheckHeader(text);
    CheckCut(text);
    return 0;
  }
  HV_FUZZ_CHECK(!records.empty());
  hv::WSSyncDataList batch;
  batch.data = records;
  std::vector<std::string> again;
  HV_FUZZ_CHECK(hv::SplitRecordText(engine::RecordJson::ToJson(batch), again) == hv::RecordTextKind::Batch);
  // The writer replaces ill-formed UTF-8, so only well-formed texts come back unchanged.
  bool wellFormed = true;
  for (const std::string& r : records) {
    if (nlohmann::json(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) !=
        nlohmann::json(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore)) {
      wellFormed = false;
    }
  }
  if (wellFormed) HV_FUZZ_CHECK(again == records);
  for (const std::string& r : records) CheckHeader(r);
  return 0;
}
