/*
 * Packs record texts into JSON frames and reads received frames back into records tagged with kind
 * and uid, keeping the order of the texts both ways.
 */
#include "Core/Games/Raid/Minion/MinionRecords.h"

#include "Core/Records/Socket/RecordText.h"

#include <algorithm>

namespace hv {

std::vector<std::string> MinionBatches(std::span<const std::string> records, std::size_t perFrame) {
  // Zero would divide by zero in the reserve below and keep the loop from advancing.
  perFrame = std::max<std::size_t>(perFrame, 1);
  std::vector<std::string> frames;
  // Rounds up: 45 records at 20 a frame give (45 + 19) / 20 = 3 frames, the last holding 5. No
  // records give no frames.
  frames.reserve((records.size() + perFrame - 1) / perFrame);
  WSSyncDataList batch;
  for (std::size_t i = 0; i < records.size(); i += perFrame) {
    const std::size_t end = std::min(records.size(), i + perFrame);
    batch.data.assign(records.begin() + static_cast<std::ptrdiff_t>(i), records.begin() + static_cast<std::ptrdiff_t>(end));
    frames.push_back(engine::RecordJson::ToJson(batch));
  }
  return frames;
}

std::optional<std::vector<MinionRecordRead>> ReadMinionBatch(std::string_view frame) {
  std::vector<std::string> texts;
  switch (SplitRecordText(frame, texts)) {
    case RecordTextKind::Invalid: return std::nullopt;
    // A lone record becomes a batch of one, so the loop below serves both forms.
    case RecordTextKind::Record: texts.assign(1, std::string(frame)); break;
    case RecordTextKind::Batch: break;
  }
  std::vector<MinionRecordRead> out;
  out.reserve(texts.size());
  for (std::string& text : texts) {
    auto header = ReadRecordHeader(text);
    if (!header) continue;
    auto kind = ToWSDataType(header->ua);
    if (!kind) continue;
    out.push_back({*kind, header->uid, std::move(text)});
  }
  return out;
}

}  // namespace hv
