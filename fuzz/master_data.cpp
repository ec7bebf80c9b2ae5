// A world's master files (client/Core/Records/Area): "field.json", "field_option.json",
// "screen.json", "environment.json" and the framed-art list come from the world's
// content folder. The input's first line names the file (another name picks one by
// its length), the rest is its text; a malformed text throws, and what parses can be
// asked for everything the world's loading asks of it.

#include "FuzzCheck.h"

#include "Core/Records/Area/AreaMasterData.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kFiles[] = {"nft.json", "screen.json", "environment.json", "field.json",
                                       "field_option.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  if (nl == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, nl);
  std::size_t file = name.size() % std::size(kFiles);
  for (std::size_t i = 0; i < std::size(kFiles); ++i) {
    if (kFiles[i] == name) file = i;
  }
  std::string_view texts[std::size(kFiles)] = {};
  texts[file] = input.substr(nl + 1);
  if (texts[file].empty()) return 0;

  auto world = std::make_shared<proto::WorldInfo>();
  world->set_worlddir("https://cdn.example.test/worlds/w1");
  std::shared_ptr<hv::AreaMasterData> area;
  try {
    area = hv::AreaMasterData::Create(texts[0], texts[1], texts[2], texts[3], texts[4], world);
  } catch (const std::exception&) {
    return 0;
  }
  HV_FUZZ_CHECK(area != nullptr);
  (void)area->GetFieldBaseModelURI();
  (void)area->GetFieldBaseModelFileName();
  (void)area->GetFieldBaseModelMasterData();
  // Whatever the file says, nothing is fetched from outside the world folder or the web.
  const std::string folder = "https://cdn.example.test/worlds/w1/";
  const std::string base = area->GetFieldBaseModelURI();
  HV_FUZZ_CHECK(base.empty() || base.starts_with(folder));
  for (const auto& sub : area->GetFieldSubModelsMasterDataList()) {
    HV_FUZZ_CHECK(sub.Uri().empty() || sub.Uri().starts_with(folder));
    try {
      const std::string resolved = area->ResolveRelative_AbsolutePath(sub.model);
      HV_FUZZ_CHECK(resolved.empty() || resolved.starts_with("https://") || resolved.starts_with("http://"));
    } catch (const std::exception&) {  // a path that makes no URL
    }
  }
  return 0;
}
