/*
 * Checks the record's shape on a parsed tree before the mapper converts it, so that a missing or
 * non-boolean "enable" gives none.
 */
#include "Core/Records/Socket/EnableAvatarButtonCommand.h"

#include "Core/Records/Socket/WSSyncData.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace hv {

std::optional<EnableAvatarButtonCommand> ReadEnableAvatarButtonCommand(std::string_view recordText) {
  // The false argument turns parse exceptions off: malformed text gives a discarded value, which
  // is_object rejects.
  const auto json = nlohmann::json::parse(recordText, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto data = json.find("data");
  if (data == json.end() || !data->is_object()) return std::nullopt;
  const auto enable = data->find("enable");
  if (enable == data->end() || !enable->is_boolean()) return std::nullopt;
  // The checks above cover only "enable", so an exception from the conversion also becomes none.
  try {
    return WSSyncData<EnableAvatarButtonCommand>::ConvertTo(recordText);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace hv
