// The avatar shop's catalogue reader: the server's answer parsed as ProtoAPIService
// parses it (unknown members skipped, nesting bounded at 10), then made into the
// records the shop screens read. Every group and item of the answer becomes one record,
// in order, with its group's currency code and its package contents.

#include "FuzzCheck.h"

#include "Core/Shops/Shop/ShopLineupRecords.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

std::size_t Count(const proto::ShopLineupItem& item) {
  std::size_t n = 1;
  for (const auto& included : item.includes()) n += Count(included);
  return n;
}

std::size_t Count(const hv::ShopItemData& item) {
  std::size_t n = 1;
  if (item.includes) {
    for (const auto& included : *item.includes) n += Count(included);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  engine::ProtoJsonParseOptions options;
  options.recursionLimit = 10;
  proto::ShopLineupResponse response;
  try {
    engine::ProtoJson::Parse(input, response, options);
  } catch (const engine::FormatException&) {
    return 0;
  }
  const auto groups = hv::ShopLineupRecords::ToLineupGroups(response);
  HV_FUZZ_CHECK(groups.size() == static_cast<std::size_t>(response.lineup_size()));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& source = response.lineup(static_cast<int>(g));
    HV_FUZZ_CHECK(groups[g].info.type == source.info().type());
    HV_FUZZ_CHECK(groups[g].items.size() == static_cast<std::size_t>(source.items_size()));
    for (std::size_t i = 0; i < groups[g].items.size(); ++i) {
      const auto& item = groups[g].items[i];
      HV_FUZZ_CHECK(item.id == source.items(static_cast<int>(i)).id());
      HV_FUZZ_CHECK(item.ISOCurrencyCode == source.info().isocurrencycode());
      HV_FUZZ_CHECK(!item.IsPurchased);
      HV_FUZZ_CHECK(Count(item) == Count(source.items(static_cast<int>(i))));
      HV_FUZZ_CHECK((item.gem_info != nullptr) == source.items(static_cast<int>(i)).has_gem_info());
    }
  }
  return 0;
}
