/*
 * Selects the screen list in force and converts video commands to and from their texts.
 */
#include "Core/Records/Area/ScreenMasterData.h"

namespace hv {

const std::vector<ScreenMasterData::Data::ScreenInfo>& ScreenMasterData::Screens() const {
  // Static, so the returned reference stays valid when neither record holds a list.
  static const std::vector<Data::ScreenInfo> kNone;
  if (current && current->screens) return *current->screens;
  return origin && origin->screens ? *origin->screens : kNone;
}

VideoCommand ScreenMasterData::VideoCommandData::ToEnum(std::string_view text) {
  if (text == Play) return VideoCommand::Play;
  if (text == Pause) return VideoCommand::Pause;
  if (text == Stop) return VideoCommand::Stop;
  // Matching is exact, so "Play" gives None. Restart becomes an empty text and reads back as None.
  return VideoCommand::None;
}

std::string ScreenMasterData::VideoCommandData::ToString(VideoCommand command) {
  switch (command) {
    case VideoCommand::Play:
      return std::string(Play);
    case VideoCommand::Pause:
      return std::string(Pause);
    case VideoCommand::Stop:
      return std::string(Stop);
    default:
      return {};
  }
}

}  // namespace hv
