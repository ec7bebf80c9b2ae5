#pragma once
// TextChatData: one text-chat line, the payload of a TextChat record; notification
// lines shown as chat carry user id 0 and the system-chat flag.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>

namespace hv {

struct TextChatData {
  int32_t userID = 0;
  std::string name;
  std::string msg;
  std::string twitterID;
  std::string profileImageURL;
  bool isQKSystemChat = false;
};
HV_RECORD(TextChatData, userID, name, msg, twitterID, profileImageURL, isQKSystemChat)

}  // namespace hv
