#pragma once
// Small settings assets: the position update span of multiplayer players, the input
// handler the input settings start with, and the text fonts of text gimmicks.

#include "Core/Records/Input/VAZInputHandlerType.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>

namespace hv {

class MultiplayerPlayerSettingsMasterData {
 public:
  float UpdateSpanOfPosition() const { return updateSpanOfPosition; }
  HV_RECORD_FIELDS(updateSpanOfPosition)

 private:
  float updateSpanOfPosition = 0.f;
};

class InputSettingsMasterData {
 public:
  hv::VAZInputHandlerType VAZInputHandlerType() const { return inputHandlerType; }
  HV_RECORD_FIELDS(inputHandlerType)

 private:
  hv::VAZInputHandlerType inputHandlerType = hv::VAZInputHandlerType::Mobile;
};

// The fonts as addresses of font assets.
class OvraFonts {
 public:
  const std::string& NotoSansJPRegular() const { return notoSansJPRegular; }
  const std::string& NotoSansJPBold() const { return notoSansJPBold; }
  const std::string& Zen() const { return zen; }
  HV_RECORD_FIELDS(notoSansJPRegular, notoSansJPBold, zen)

 private:
  std::string notoSansJPRegular;
  std::string notoSansJPBold;
  std::string zen;
};

}  // namespace hv
