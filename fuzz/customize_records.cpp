// What the customise window's open button reads from outside: the payload of an
// Enable_Avatar_Button room record (client/Core/Records/Socket/EnableAvatarButtonCommand.h),
// from any record text. The reader never throws; an accepted record holds a boolean
// "enable" of the same value, and writes back to itself.

#include "FuzzCheck.h"

#include "Core/Records/Socket/EnableAvatarButtonCommand.h"
#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Data/RecordJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto command = hv::ReadEnableAvatarButtonCommand(text);
  if (!command) return 0;
  const auto json = nlohmann::json::parse(text, nullptr, false);
  HV_FUZZ_CHECK(json.is_object() && json["data"]["enable"].is_boolean());
  HV_FUZZ_CHECK(json["data"]["enable"].get<bool>() == command->enable);
  hv::WSSyncData<hv::EnableAvatarButtonCommand> record;
  record.ua = hv::WSDataType::Enable_Avatar_Button;
  record.data = *command;
  const auto again = hv::ReadEnableAvatarButtonCommand(engine::RecordJson::ToJson(record));
  HV_FUZZ_CHECK(again && again->enable == command->enable);
  return 0;
}
