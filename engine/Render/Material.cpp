/*
 * Resolves material values: what was set on the material wins, then the shader's default, then
 * zero.
 */
#include "engine/Render/Material.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  if (shader_) name_ = shader_->name();
}

int Material::renderQueue() const {
  // Any negative queue counts as unset.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue() : Shader::kGeometryQueue;
}

Vector4 Material::Numbers(int id) const {
  auto it = values_.find(id);
  // An id that just had a texture set also has an entry, so its numbers come from there and not
  // from the shader's default.
  if (it != values_.end()) return it->second.numbers;
  if (shader_) {
    if (auto* p = shader_->FindProperty(id)) return p->defaultValue;
  }
  return {};
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
  auto it = values_.find(id);
  // A destroyed texture reads as none, though the entry still holds it.
  if (it == values_.end() || !it->second.texture || !it->second.texture->IsAlive()) return nullptr;
  return it->second.texture;
}

std::vector<std::string> Material::GetPropertyNames(ShaderPropertyType type) const {
  std::vector<std::string> out;
  if (!shader_) return out;
  for (auto& p : shader_->properties()) {
    if (p.type == type) out.push_back(p.name);
  }
  return out;
}

void Material::CopyPropertiesFrom(const Material& other) {
  values_ = other.values_;
  keywords_ = other.keywords_;
}

}  // namespace engine
