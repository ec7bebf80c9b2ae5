#pragma once
// TextChatLogData: one row of the text-chat log list, filled by the chat log controller
// from a received or sent chat record.

#include <cstdint>
#include <string>

namespace hv {

struct TextChatLogData {
  int32_t UserId = 0;
  std::string Username;
  std::string Message;
  float CellViewSize = 0;  // height of the row's cell
  std::string iconURL;     // the sender's profile image
  bool IsQKSystemChat = false;  // a system line of the fortress game (received lines only)
};

}  // namespace hv
