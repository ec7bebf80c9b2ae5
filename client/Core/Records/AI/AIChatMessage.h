#pragma once
// AIChatMessage: a line typed to the AI agent, published on the message broker. Its
// leading slash command ("/voxel", "/cube", ...) says which request of the AI service
// it becomes; GetMessageWithoutCommand is the prompt that goes with it.
//
//   hv::AIChatMessage line("/world001 a floating island");
//   line.CommandType();               // World; Index() is now "001"
//   line.GetMessageWithoutCommand();  // "a floating island"
//
// Published once and read on the main thread.

#include <cstdint>
#include <string>

namespace hv {

enum class AIChatMessageType : int32_t {
  None = 0,
  Voxel = 1,
  Cube = 2,
  Novim = 3,
  Character = 4,
  Sky = 5,
  Game = 6,
  Field = 7,
  World = 8,
};

class AIChatMessage {
 public:
  explicit AIChatMessage(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const { return message_; }
  // The world type of a "/world" line: the three characters after the prefix, taken
  // each time CommandType is read.
  const std::string& Index() const { return index_; }

  // The first prefix that starts the line decides; None when none does. A "/world"
  // line with fewer than three characters after it raises engine::ArgumentException.
  AIChatMessageType CommandType() const;
  // The line without its command, trimmed; a line without a command exactly as typed.
  std::string GetMessageWithoutCommand() const;

 private:
  std::string message_;
  mutable std::string index_;
};

}  // namespace hv
