#pragma once
// Material: a shader plus a bag of property values (floats, ints, colours, vectors,
// textures), enabled keywords and a render queue.
//
//   auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Shader Graphs/NoDither"));
//   mat->SetColor("_BaseColor", engine::Color::Red());
//   if (mat->HasProperty("_BaseMap")) mat->SetTexture("_BaseMap", icon);
//   mat->EnableKeyword("_EMISSION");
//
// HasProperty answers from the shader's declared set. Setting a property the shader
// does not declare is accepted silently and stored (it reads back, and survives a
// shader change to one that declares it); reading a property never set gives the
// shader's default, or zero / none. Shared by std::shared_ptr; copies are
// independent. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Vector4.h"
#include "engine/Render/Shader.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Ref.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Material : public EngineObject {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& other) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  // The shader's queue until one is set; -1 goes back to the shader's.
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  /* PROPERTIES, by name or by Shader::PropertyToID id */
  bool HasProperty(int id) const { return shader_ && shader_->HasProperty(id); }
  bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }
  void SetFloat(int id, float v) { values_[id].numbers = {v, 0, 0, 0}; }
  void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  float GetFloat(int id) const { return Numbers(id).x; }
  float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
  void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
  void SetInt(const std::string& name, int v) { SetInt(Shader::PropertyToID(name), v); }
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
  int GetInt(const std::string& name) const { return GetInt(Shader::PropertyToID(name)); }
  void SetColor(int id, Color c) { values_[id].numbers = Vector4(c); }
  void SetColor(const std::string& name, Color c) { SetColor(Shader::PropertyToID(name), c); }
  Color GetColor(int id) const { return Color(Numbers(id)); }
  Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
  void SetVector(int id, Vector4 v) { values_[id].numbers = v; }
  void SetVector(const std::string& name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  Vector4 GetVector(int id) const { return Numbers(id); }
  Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
  void SetTexture(int id, std::shared_ptr<Texture> t) { values_[id].texture = std::move(t); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
  }
  // None when never set or when the texture was destroyed.
  std::shared_ptr<Texture> GetTexture(int id) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
  // Names the shader declares with the given type, in declaration order.
  std::vector<std::string> GetPropertyNames(ShaderPropertyType type) const;
  // Takes every value and keyword of other (the shader and queue stay).
  void CopyPropertiesFrom(const Material& other);

  // "_Color" and "_MainTex", the legacy main colour and texture.
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  /* KEYWORDS */
  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  void Destroy() { MarkDestroyed(); }

 private:
  struct Value {
    Vector4 numbers;
    std::shared_ptr<Texture> texture;
  };
  Vector4 Numbers(int id) const;
  std::shared_ptr<Shader> shader_;
  std::string name_;
  int renderQueue_ = -1;
  std::map<int, Value> values_;
  std::set<std::string> keywords_;
};

}  // namespace engine
