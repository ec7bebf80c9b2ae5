/*
 * Splits a typed line into a command type and a prompt by matching its start against a fixed
 * table. CommandType also stores the world kind in index_, and GetMessageWithoutCommand runs it
 * first, so both refuse a short "/world" line.
 */
#include "Core/Records/AI/AIChatMessage.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace hv {

namespace {

struct Command {
  std::string_view prefix;
  AIChatMessageType type;
  // Equals the prefix length except for "/world", where 9 is the 6 of the prefix plus the 3 of the
  // world kind.
  size_t removed;  // leading characters dropped with the command
};

// Order matters: the first match wins.
constexpr Command kCommands[] = {
    {"/voxel", AIChatMessageType::Voxel, 6}, {"/cube", AIChatMessageType::Cube, 5},
    {"/novim", AIChatMessageType::Novim, 6}, {"/chara", AIChatMessageType::Character, 6},
    {"/sky", AIChatMessageType::Sky, 4},     {"/game", AIChatMessageType::Game, 5},
    {"/field", AIChatMessageType::Field, 6}, {"/world", AIChatMessageType::World, 9},
};

// A plain, case-sensitive prefix test with no word boundary: "/voxelcar" matches "/voxel".
const Command* Find(std::string_view message) {
  for (const Command& command : kCommands) {
    if (message.starts_with(command.prefix)) return &command;
  }
  return nullptr;
}

std::string_view Trim(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
  // in non-ASCII text.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

AIChatMessageType AIChatMessage::CommandType() const {
  const Command* command = Find(message_);
  if (!command) return AIChatMessageType::None;
  if (command->type == AIChatMessageType::World) {
    // Its world kind is the three characters that follow; a line cut short has none.
    if (message_.size() < command->prefix.size() + 3) {
      throw engine::ArgumentException("\"/world\" needs the three characters of a world kind after it");
    }
    index_ = message_.substr(command->prefix.size(), 3);
  }
  return command->type;
}

std::string AIChatMessage::GetMessageWithoutCommand() const {
  // Called for its exception and its update of index_; the result is not needed.
  CommandType();
  const Command* command = Find(message_);
  if (!command) return message_;
  const std::string_view rest = std::string_view(message_).substr(std::min(command->removed, message_.size()));
  return std::string(Trim(rest));
}

}  // namespace hv
