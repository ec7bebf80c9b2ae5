#pragma once
// AIResponseMessage: the AI agent's reply, published on the message broker for the chat.

#include <string>

namespace hv {

class AIResponseMessage {
 public:
  explicit AIResponseMessage(std::string message) : Message(std::move(message)) {}
  std::string Message;
};

}  // namespace hv
