#pragma once
// AudioMixer: a tree of mixer groups ("Master", "Master/BGM", ...) through which audio
// sources play, each group with a volume in decibels, and named exposed parameters
// that set a group's volume from code. A mixer is a data asset (JSON):
//
//   { "name": "AudioMixer",
//     "groups": ["Master", "Master/BGM", "Master/SE"],
//     "exposed": { "BGMVolume": "Master/BGM", "SEVolume": "Master/SE" } }
//
//   auto mixer = engine::AudioMixer::FromJson(text);
//   source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Master/SE").front());
//   mixer->SetFloat("SEVolume", engine::AudioMath::LinearToDecibel(0.5f));   // -6.02 dB
//
// A source's gain through a group is the product of the linear gains of the group and
// of its parents. Groups live as long as their mixer: hold the mixer (a shared_ptr)
// while sources play through it; a source whose mixer is gone plays unrouted.
// Main thread only.

#include "engine/Scene/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decibel helpers of the mixer's volume parameters.
struct AudioMath {
  static constexpr float kMinDecibel = -80.f;
  // Clamps the volume to 0.0001..1, takes 20·log10 in double precision and clamps to
  // -80..0 dB: 0 → -80, 0.5 → -6.0206, 1 (or more) → 0.
  static float LinearToDecibel(float volume);
  // 10^(dB/20); -80 dB and below is silence (0).
  static float DecibelToLinear(float decibel);
};

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }   // last path segment
  const std::string& path() const { return path_; }   // "Master/BGM"
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer* audioMixer() const { return mixer_; }
  float volumeDecibel() const { return volumeDb_; }
  void SetVolumeDecibel(float db) { volumeDb_ = db; }
  // This group's linear gain times its parents'.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  std::string name_;
  std::string path_;
  float volumeDb_ = 0.f;
};

class AudioMixer : public EngineObject {
 public:
  explicit AudioMixer(std::string name = "AudioMixer");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Parses the JSON form above; FormatException for malformed text, an exposed
  // parameter naming an unknown group, or a group whose parent is not listed before it.
  static std::shared_ptr<AudioMixer> FromJson(std::string_view text);

  const std::string& name() const { return name_; }

  /* GROUPS */
  // Adds the group at `path` and any missing parents; returns it (or the existing one).
  AudioMixerGroup* AddGroup(std::string_view path);
  // Groups whose path is `subPath` or lies under it, in the order they were added.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  AudioMixerGroup* FindGroup(std::string_view path) const;
  size_t GroupCount() const { return groups_.size(); }

  /* EXPOSED PARAMETERS: each sets one group's volume in dB */
  void ExposeParameter(std::string name, std::string_view groupPath);
  // False when no parameter has that name.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Back to 0 dB; false for an unknown name.
  bool ClearFloat(std::string_view name);

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
};

}  // namespace engine
