#pragma once
// CacheJournal: the framing of the file cache's append-only index journal
// ("cacheDataList.journal" beside the list file). Each record is a little-endian u32
// length, the FNV-1a 64 hash of the text, then the text; a crash can tear only the last
// record, and reading stops at the first record that is cut short or does not match its
// hash, so a torn tail is never read.
//
//   engine::Bytes frame = hv::CacheJournal::Frame("U{...}");
//   for (const std::string& text : hv::CacheJournal::Records(fileBytes)) Apply(text);

#include "engine/Data/Bytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct CacheJournal {
  // Longer records are not written, and read as the end of the journal.
  static constexpr size_t kMaxRecordBytes = 16u << 20;
  static engine::Bytes Frame(std::string_view text);
  // The texts of the whole records from the start, in order.
  static std::vector<std::string> Records(engine::ByteView bytes);
};

}  // namespace hv
