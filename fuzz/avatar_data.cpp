// Avatar texts from peers, master files and the preference store: avatar addresses
// (room records name skins and items by them), the ids and paths the avatar services
// check before building URLs, asset keys and cache paths, and the saved equipment
// ("User-Item"). The input's first byte picks the parser, the rest is its text.

#include "FuzzCheck.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Avatar/SkinItemDataPairList.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

void CheckPath(std::string_view text) {
  using hv::AvatarContentPath;
  if (AvatarContentPath::IsSafeId(text)) HV_FUZZ_CHECK(AvatarContentPath::IsSafePath(text));
  if (!AvatarContentPath::IsSafePath(text)) return;
  // What passes cannot climb out of the folder it is joined to, nor escape a URL.
  HV_FUZZ_CHECK(!text.starts_with("/") && !text.ends_with("/"));
  HV_FUZZ_CHECK(text.find("..") == std::string_view::npos);
  HV_FUZZ_CHECK(text.find("//") == std::string_view::npos);
  for (char c : text) HV_FUZZ_CHECK(c != '%' && c != '\\' && c != '?' && c != '#' && c != ':' && c > 0x20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      // The customizers' gate never throws, and what it lets through splits into plain ids.
      for (auto type : {hv::AvatarType::Skin, hv::AvatarType::Item}) {
        if (!hv::CustomizeIds::IsAvatarAddressOf(text, type)) continue;
        const auto parts = hv::PlayerAvatarAddress::GetAvatarAddressData(text);
        HV_FUZZ_CHECK(parts.AvatarType == type);
        for (const auto& part : {parts.CollectionName, parts.CollectionId, parts.customId}) {
          HV_FUZZ_CHECK(part && hv::AvatarContentPath::IsSafeId(*part));
        }
      }
      hv::PlayerAvatarAddress::AvatarAddressData split;
      try {
        split = hv::PlayerAvatarAddress::GetAvatarAddressData(text);
      } catch (const std::exception&) {  // a type part that names no avatar type
        return 0;
      }
      if (!split.CollectionId) break;
      CheckPath(*split.CollectionId);
      CheckPath(*split.customId);
      // Four parts whose type is written by its name read back as the address they came from.
      const std::string joined = hv::PlayerAvatarAddress::GetAvatarModelAddress(
          *split.CollectionName, *split.CollectionId, split.AvatarType, *split.customId);
      const std::string named = *split.CollectionName + "::" + *split.CollectionId + "::" +
                                hv::AvatarTypeName(split.AvatarType) + "::" + *split.customId;
      if (named == text) HV_FUZZ_CHECK(joined == text);
      break;
    }
    case 1:
      CheckPath(text);
      break;
    default: {
      hv::SkinItemDataPairList saved;
      try {
        saved = hv::SkinItemDataPairList::FromJson(std::string(text));
      } catch (const std::exception&) {
        return 0;
      }
      // What was read is written back in a form that reads the same.
      const std::string once = saved.ToJson();
      HV_FUZZ_CHECK(hv::SkinItemDataPairList::FromJson(once).ToJson() == once);
      break;
    }
  }
  return 0;
}
