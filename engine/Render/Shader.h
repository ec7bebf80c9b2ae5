#pragma once
// Shader: a named shader with the set of properties it declares, found by name in
// the current frame loop's shader library; and the process-wide name-to-identifier
// table of material properties.
//
//   engine::Shader::Register("Shader Graphs/Dither2021",
//       {{"_BaseColor", engine::ShaderPropertyType::Color}, {"_BaseMap", engine::ShaderPropertyType::Texture}});
//   auto dither = engine::Shader::Find("Shader Graphs/Dither2021");   // null when not registered
//   static const int baseColorId = engine::Shader::PropertyToID("_BaseColor");
//
// Shaders are shared by std::shared_ptr and never change after registration. The
// library belongs to the frame loop (each test loop starts empty); PropertyToID is
// process-wide and thread-safe, so static initialisers may call it. Main thread
// only for Register and Find.

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector4.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ShaderPropertyType { Color, Vector, Float, Range, Texture, Int };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  // Value of a material that never set it: the colour/vector default, or x for numbers.
  Vector4 defaultValue;
};

class Shader {
 public:
  // Default render queue of opaque geometry.
  static constexpr int kGeometryQueue = 2000;

  Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue = kGeometryQueue);

  const std::string& name() const { return name_; }
  int renderQueue() const { return renderQueue_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
  bool HasProperty(const std::string& name) const { return HasProperty(PropertyToID(name)); }
  const ShaderProperty* FindProperty(int id) const;

  /* LIBRARY of the current frame loop */
  // Registers (or replaces) a shader under its name and returns it.
  static std::shared_ptr<Shader> Register(std::string name, std::vector<ShaderProperty> properties,
                                          int renderQueue = kGeometryQueue);
  static std::shared_ptr<Shader> Find(const std::string& name);

  /* PROPERTY IDENTIFIERS: the same name always gives the same id, in any loop */
  static int PropertyToID(const std::string& name);
  // The name of an id PropertyToID gave; empty for an unknown id.
  static std::string PropertyName(int id);

 private:
  std::string name_;
  std::vector<ShaderProperty> properties_;
  std::vector<int> ids_;
  int renderQueue_;
};

// The registered shaders of one frame loop (see Shader::Register / Find).
class ShaderLibrary {
 public:
  explicit ShaderLibrary(FrameLoop&) {}
  void Add(std::shared_ptr<Shader> shader) { shaders_[shader->name()] = std::move(shader); }
  std::shared_ptr<Shader> Find(const std::string& name) const {
    auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, std::shared_ptr<Shader>> shaders_;
};

}  // namespace engine
