// The gacha's answers (the lineup and a draw) as ProtoAPIService parses them, and the
// detail page address made from each listed gacha's id: it always stays on the web
// domain's detail page, with the id as one query value.

#include "FuzzCheck.h"

#include "Core/Shops/QuarryKnights/GachaDetailAddress.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"

#include "qk-gacha.pb.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void CheckAddress(const std::string& gachaId) {
  const std::string prefix = "https://web.example/qk2/gacha-detail?gachaId=";
  const auto address = hv::GachaDetailAddress("https://web.example/", gachaId);
  HV_FUZZ_CHECK(address.has_value());
  HV_FUZZ_CHECK(address->rfind(prefix, 0) == 0);
  for (std::size_t i = prefix.size(); i < address->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*address)[i]);
    HV_FUZZ_CHECK(std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~' || c == '%');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::ProtoJsonParseOptions options;
  options.recursionLimit = 10;
  try {
    if ((data[0] & 1) == 0) {
      proto::GachaListResponse list;
      engine::ProtoJson::Parse(input, list, options);
      for (const auto& info : list.gachalist()) CheckAddress(info.gachaid());
    } else {
      proto::GachaExecuteResponse draw;
      engine::ProtoJson::Parse(input, draw, options);
      for (const auto& prize : draw.prizebox().prizeitems()) HV_FUZZ_CHECK(prize.prizetype().size() <= size);
    }
  } catch (const engine::FormatException&) {
    return 0;
  }
  CheckAddress(std::string(input.substr(0, 64)));
  return 0;
}
