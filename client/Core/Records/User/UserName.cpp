#include "Core/Records/User/UserName.h"

#include "engine/Text/Unicode.h"

namespace hv {

bool UserName::IsAcceptable(std::string_view name) {
  const size_t units = engine::Unicode::Utf16Length(name);
  return units >= 1 && units <= kMaxUnits;
}

std::string UserName::ForDisplay(std::string_view name) {
  if (name.size() <= kMaxUnits) return std::string(name);  // no more units than bytes
  // Only the head is converted, however long the name: its first 64 bytes hold at least
  // 20 units, all of whole characters, so a name that fits is all head.
  std::u16string units = engine::Unicode::ToUtf16(name.substr(0, kMaxUnits * 4));
  if (units.size() <= kMaxUnits) return std::string(name);
  units.resize(kMaxUnits);
  if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();  // half a pair
  return engine::Unicode::FromUtf16(units);
}

}  // namespace hv
