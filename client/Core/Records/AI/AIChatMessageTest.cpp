/*
 * Checks how a typed line divides into command type, world kind and prompt. One test runs a table
 * of lines through both readers, and the other follows Index before and after CommandType and on
 * lines cut short.
 */
#include "Core/Records/AI/AIChatMessage.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace {

using hv::AIChatMessage;
using Type = hv::AIChatMessageType;

TEST(AIChatMessage, SlashCommandSelectsTheRequestAndLeavesTheTrimmedPrompt) {
  struct Case {
    const char* line;
    Type type;
    const char* prompt;
  };
  // The last three lines carry no command, because of a leading blank, plain text or a capital
  // letter, and must come back untrimmed.
  const Case cases[] = {
      {"/voxelcar", Type::Voxel, "car"},
      {"/voxel  red car ", Type::Voxel, "red car"},
      {"/cube tree", Type::Cube, "tree"},
      {"/novim hello", Type::Novim, "hello"},
      {"/chara   knight ", Type::Character, "knight"},
      {"/sky dusk", Type::Sky, "dusk"},
      {"/game tag", Type::Game, "tag"},
      {"/field snow", Type::Field, "snow"},
      {"/world001 island", Type::World, "island"},
      {"/world001", Type::World, ""},
      {" /voxel car", Type::None, " /voxel car"},
      {"hello there ", Type::None, "hello there "},
      {"/Voxel car", Type::None, "/Voxel car"},
  };
  for (const Case& c : cases) {
    const AIChatMessage message(c.line);
    EXPECT_EQ(message.CommandType(), c.type) << c.line;
    EXPECT_EQ(message.GetMessageWithoutCommand(), c.prompt) << c.line;
    EXPECT_EQ(message.Message(), c.line);
  }
}

TEST(AIChatMessage, WorldCommandKeepsItsThreeIndexCharacters) {
  const AIChatMessage message("/world0a2 a floating island");
  // Index is empty until CommandType has run, so this check has to come first.
  EXPECT_EQ(message.Index(), "");
  EXPECT_EQ(message.CommandType(), Type::World);
  EXPECT_EQ(message.Index(), "0a2");
  EXPECT_EQ(message.GetMessageWithoutCommand(), "a floating island");

  // Cut short, it names no world kind: refused, before any request.
  for (const char* line : {"/world", "/world1", "/world12"}) {
    const AIChatMessage shortLine(line);
    EXPECT_THROW(shortLine.CommandType(), engine::ArgumentException) << line;
    // The length check throws before index_ is written, so a refused line leaves it empty.
    EXPECT_EQ(shortLine.Index(), "") << line;
  }
}

}  // namespace
