#pragma once
// The records of the emote list "/animation/emote/emote.json", read with the record
// JSON rules (keys the records do not declare are ignored), and the Effect an effect
// request gives.

#include "engine/Audio/AudioClip.h"
#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

struct Name {
  std::string ja;
  std::string en;
};
HV_RECORD(Name, ja, en)

struct Expression {
  std::int32_t id = 0;  // an expression number
  float value = 0;
};
HV_RECORD(Expression, id, value)

struct EffectForJson {
  std::string id;  // the emote's id, a comma, then the effect's own part
  std::vector<Expression> expressions;
  std::string aas_se;  // asset address of the effect's sound
};
HV_RECORD(EffectForJson, id, expressions, aas_se)

struct EmoteJsonData {
  std::string id;
  Name name;
  bool sound = false;
  std::string aas_clip;
  std::string aas_clip_intro;  // empty: no intro
  std::string aas_thumb;
  std::vector<EffectForJson> effect;
};
HV_RECORD(EmoteJsonData, id, name, sound, aas_clip, aas_clip_intro, aas_thumb, effect)

struct Effect {
  std::string id;
  std::shared_ptr<engine::AudioClip> se;
  std::vector<Expression> expressions;
};

}  // namespace hv
