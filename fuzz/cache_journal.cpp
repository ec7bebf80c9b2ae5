// The file cache's index journal ("cacheDataList.journal", client/Core/Services/Cache/
// CacheJournal): read at start-up from the data directory, possibly torn by a crash.
// Any bytes give the whole records of a prefix: framed again, they are that prefix.

#include "FuzzCheck.h"

#include "Core/Services/Cache/CacheJournal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ByteView bytes(data, size);
  engine::Bytes framed;
  for (const std::string& text : hv::CacheJournal::Records(bytes)) {
    const engine::Bytes one = hv::CacheJournal::Frame(text);
    framed.insert(framed.end(), one.begin(), one.end());
  }
  HV_FUZZ_CHECK(framed.size() <= size);
  HV_FUZZ_CHECK(std::equal(framed.begin(), framed.end(), data));
  return 0;
}
