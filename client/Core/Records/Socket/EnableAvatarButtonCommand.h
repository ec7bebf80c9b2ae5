#pragma once
// EnableAvatarButtonCommand: the payload of the room's Enable_Avatar_Button record,
// which shows (true) or hides (false) the button that opens the customise window.
//
//   auto command = hv::ReadEnableAvatarButtonCommand(record.GetRawData());
//   if (command) button->SetActive(command->enable);
//
// Pure functions, thread-safe.

#include "engine/Data/RecordJson.h"

#include <optional>
#include <string_view>

namespace hv {

struct EnableAvatarButtonCommand {
  bool enable = false;
};
HV_RECORD(EnableAvatarButtonCommand, enable)

// None when the text is no record or its data lacks a boolean "enable": the mapper's
// default would read such a record as "hide".
std::optional<EnableAvatarButtonCommand> ReadEnableAvatarButtonCommand(std::string_view recordText);

}  // namespace hv
