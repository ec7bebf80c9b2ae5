#pragma once
// Lip sync: the mouth of an avatar opened by the loudness of its player's voice. The
// templates carry these components switched off (their settings only); a voice stream
// that can report its level turns them on by handing a level source.
//
// - LipsyncPresenter (local player): each frame reads the level source, maps the
//   volume (log10 of the RMS level) from [minVolume, maxVolume] to a weight 0..1 and
//   sets it on the expression of the current phoneme (the first of the table, "aa"
//   when the table is empty); silence or no source closes the mouth.
// - LipsyncReceiver (remote player) and LipsyncSender: the room's side, settings only.
//
//   presenter->SetLevelSource(voiceLevel);           // an ILipsyncLevelSource
//   presenter->SetVrm10Instance(vrm);
//   presenter->SetEnabled(true);
//
// Main thread only.

#include "engine/Model/VrmAvatar.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

// The loudness of a voice: the RMS level (0..1) of the latest audio it played or captured.
class ILipsyncLevelSource {
 public:
  virtual ~ILipsyncLevelSource() = default;
  virtual float RmsLevel() const = 0;
};

struct PhonemeBlendShapeInfo {
  std::string Phoneme;
  std::string Expression;  // a VRM preset expression name
};

class LipsyncPresenter : public engine::Behaviour {
 public:
  static constexpr float kDefaultMinVolume = -2.5f;
  static constexpr float kDefaultMaxVolume = -1.5f;

  LipsyncPresenter();
  LipsyncPresenter(const LipsyncPresenter& other);
  HV_CLONEABLE(LipsyncPresenter)

  /* SETTINGS (per template) */
  std::vector<PhonemeBlendShapeInfo> phonemeBlendShapeInfos;
  float minVolume = kDefaultMinVolume;
  float maxVolume = kDefaultMaxVolume;

  void SetLevelSource(std::shared_ptr<const ILipsyncLevelSource> source) { levelSource_ = std::move(source); }
  void SetVrm10Instance(engine::VrmInstance* instance) { vrm_ = engine::Ref<engine::VrmInstance>(instance); }

  // The weight a level gives: 0 at or below minVolume, 1 at or above maxVolume.
  float WeightOf(float rmsLevel) const;
  float CurrentWeight() const { return weight_; }
  // One frame (OnLateUpdate runs it; public for benchmarks).
  void Tick();

 protected:
  void OnLateUpdate() override { Tick(); }
  void OnDisable() override;

 private:
  const std::string& Expression() const;

  std::shared_ptr<const ILipsyncLevelSource> levelSource_;
  engine::Ref<engine::VrmInstance> vrm_;
  float weight_ = 0;
};

class LipsyncReceiver : public engine::Behaviour {
 public:
  LipsyncReceiver() { SetEnabled(false); }
  HV_CLONEABLE(LipsyncReceiver)

  float timeoutSeconds = 5;
  std::vector<PhonemeBlendShapeInfo> phonemeBlendShapeInfos;
  float minVolume = LipsyncPresenter::kDefaultMinVolume;
  float maxVolume = LipsyncPresenter::kDefaultMaxVolume;
};

class LipsyncSender : public engine::Behaviour {
 public:
  LipsyncSender() { SetEnabled(false); }
  HV_CLONEABLE(LipsyncSender)
};

}  // namespace hv
