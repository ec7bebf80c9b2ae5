#include "Core/Records/Extensions/TextUtility.h"

#include "engine/Text/Formatter.h"

namespace hv {

std::string TextUtility::SecondToTimeString(int64_t totalSeconds) {
  // Divisions truncate toward zero; a negative count comes out with negative parts.
  int64_t hours = totalSeconds / 3600;
  int64_t minutes = totalSeconds / 60 - hours * 60;
  int64_t seconds = totalSeconds % 60;
  if (totalSeconds < 3600) return engine::Formatter::Format("{0:D2}:{1:D2}", minutes, seconds);
  return engine::Formatter::Format("{0}:{1:D2}:{2:D2}", hours, minutes, seconds);
}

}  // namespace hv
