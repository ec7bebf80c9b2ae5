/*
 * Converts between linear volume and decibels, builds the group tree and maps exposed names to
 * groups. Groups sit in a flat list and are linked by the parent pointers that AddGroup sets and
 * EffectiveGain follows. Gains are not cached, so a SetFloat counts from the next EffectiveGain
 * call. Raw group pointers in the tree and in exposed_ stay valid because groups are never removed
 * while the mixer lives.
 */
#include "engine/Audio/AudioMixer.h"

#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

float AudioMath::LinearToDecibel(float volume) {
  // The lower bound keeps log10 away from zero and lands on the floor: 20 * log10(0.0001) = -80.
  const float v = std::clamp(volume, 0.0001f, 1.f);
  const float db = static_cast<float>(20.0 * std::log10(static_cast<double>(v)));
  return std::clamp(db, kMinDecibel, 0.f);
}

float AudioMath::DecibelToLinear(float decibel) {
  // The formula alone would give 0.0001 at -80 dB; this makes it true silence, so volume 0
  // survives the round trip.
  if (decibel <= kMinDecibel) return 0.f;
  return static_cast<float>(std::pow(10.0, decibel / 20.0));
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.f;
  // Two levels at -6 dB each give about 0.501 * 0.501 = 0.251. One silent parent silences its
  // whole subtree.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMath::DecibelToLinear(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) const {
  for (const auto& g : groups_) {
    if (g->path_ == path) return g.get();
  }
  return nullptr;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos) {
    throw ArgumentException("'" + std::string(path) + "' is not a mixer group path.");
  }
  // Ends the recursion below, and keeps the volume of a group that is already there.
  if (AudioMixerGroup* existing = FindGroup(path)) return existing;
  AudioMixerGroup* parent = nullptr;
  const size_t slash = path.find_last_of('/');
  // On an empty mixer "A/B/C" adds "A", then "A/B", then itself, so parents precede children in
  // groups_.
  if (slash != std::string_view::npos) parent = AddGroup(path.substr(0, slash));
  auto group = std::make_unique<AudioMixerGroup>();
  group->mixer_ = this;
  group->parent_ = parent;
  group->path_ = std::string(path);
  group->name_ = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  groups_.push_back(std::move(group));
  return groups_.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : groups_) {
    const std::string_view p = g->path_;
    // The slash check keeps "Master/SE" from matching "Master/SE2" while "Master/SE/UI" still
    // matches.
    if (p == subPath || (p.size() > subPath.size() && p.starts_with(subPath) && p[subPath.size()] == '/')) {
      out.push_back(g.get());
    }
  }
  return out;
}

void AudioMixer::ExposeParameter(std::string name, std::string_view groupPath) {
  AudioMixerGroup* group = FindGroup(groupPath);
  if (!group) throw ArgumentException("Mixer '" + name_ + "' has no group '" + std::string(groupPath) + "'.");
  // Exposing a name again points it at the new group.
  exposed_.insert_or_assign(std::move(name), group);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = exposed_.find(name);
  if (it == exposed_.end()) return false;
  // The value is not clamped: +6 dB gives a gain of about 2.
  it->second->SetVolumeDecibel(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  auto it = exposed_.find(name);
  if (it == exposed_.end()) return false;
  value = it->second->volumeDecibel();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) { return SetFloat(name, 0.f); }

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text) {
  // Malformed text yields a discarded value, which is not an object, so the next check covers it
  // too.
  auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) throw FormatException("An audio mixer must be a JSON object.");
  try {
    auto mixer = std::make_shared<AudioMixer>(doc.value("name", std::string("AudioMixer")));
    for (const auto& g : doc.value("groups", nlohmann::json::array())) {
      const std::string path = g.get<std::string>();
      const size_t slash = path.find_last_of('/');
      // AddGroup would silently create the missing parent, so the listing order has to be checked
      // here.
      if (slash != std::string::npos && !mixer->FindGroup(path.substr(0, slash))) {
        throw FormatException("Mixer group '" + path + "' is listed before its parent.");
      }
      mixer->AddGroup(path);
    }
    // A named copy, because items() only refers to the object it walks.
    const nlohmann::json exposed = doc.value("exposed", nlohmann::json::object());
    for (const auto& [name, group] : exposed.items()) {
      const std::string path = group.get<std::string>();
      if (!mixer->FindGroup(path)) throw FormatException("Exposed parameter '" + name + "' names no group.");
      mixer->ExposeParameter(name, path);
    }
    return mixer;
  } catch (const nlohmann::json::exception& e) {
    throw FormatException(std::string("Malformed audio mixer: ") + e.what());
  } catch (const ArgumentException& e) {
    throw FormatException(std::string("Malformed audio mixer: ") + e.what());
  }
}

}  // namespace engine
