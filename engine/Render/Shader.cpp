/*
 * Numbers property names in one process-wide table behind a mutex, and lets a shader find its
 * properties by number instead of by string. Register and Find use the library of the current
 * frame loop.
 */
#include "engine/Render/Shader.h"

#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
struct PropertyIds {
  std::mutex mutex;
  std::unordered_map<std::string, int> byName;
  std::vector<std::string> names;
};
PropertyIds& Ids() {
  // Built on the first call, so static initialisers elsewhere can use it in any order.
  static PropertyIds ids;
  return ids;
}
}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : name_(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue) {
  // Keeps ids_[i] paired with properties_[i], which FindProperty relies on.
  for (auto& p : properties_) ids_.push_back(PropertyToID(p.name));
}

const ShaderProperty* Shader::FindProperty(int id) const {
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] == id) return &properties_[i];
  }
  return nullptr;
}

std::shared_ptr<Shader> Shader::Register(std::string name, std::vector<ShaderProperty> properties, int renderQueue) {
  auto shader = std::make_shared<Shader>(std::move(name), std::move(properties), renderQueue);
  FrameLoop::Current().Service<ShaderLibrary>().Add(shader);
  return shader;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  return FrameLoop::Current().Service<ShaderLibrary>().Find(name);
}

int Shader::PropertyToID(const std::string& name) {
  auto& ids = Ids();
  std::lock_guard lock(ids.mutex);
  // Ids start at 1: the first name gets 0 + 1 and sits at names[0], hence the id - 1 in
  // PropertyName.
  auto [it, added] = ids.byName.try_emplace(name, static_cast<int>(ids.names.size()) + 1);
  if (added) ids.names.push_back(name);
  return it->second;
}

std::string Shader::PropertyName(int id) {
  auto& ids = Ids();
  std::lock_guard lock(ids.mutex);
  if (id < 1 || id > static_cast<int>(ids.names.size())) return {};
  return ids.names[id - 1];
}

}  // namespace engine
