#pragma once
// PushFrame: the development server's push message on the room channel,
// {"action": "push", "deviceToken": <token>, "data": {<key>: <text>, ...}}, read for one
// device: a frame for another token, or whose data is not one flat object of texts,
// is none. Nesting is bounded before anything is built.
//
//   if (auto message = hv::PushFrame::Parse(frameText, myToken)) deliver(*message);
//
// Stateless; any thread.

#include "Core/Services/Notification/IPushService.h"

#include <optional>
#include <string_view>

namespace hv {

class PushFrame {
 public:
  static std::optional<PushMessage> Parse(std::string_view text, std::string_view token);
};

}  // namespace hv
