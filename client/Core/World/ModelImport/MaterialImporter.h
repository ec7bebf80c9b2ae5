#pragma once
// MaterialImporter: gives one world node its materials and layer after the model is
// instantiated. Each imported material is replaced, through MaterialService, by the
// app's dithered or plain shader that the node's ObjectAttribute asks for; invisible
// renderers are disabled, very glossy ones get a reflection probe, and the node's own
// object (not its children) goes on the layer the camera's collision reads.
//
//   hv::MaterialImporter materials;                 // one per area import
//   materials.Import(attribute, *node, node->GetComponent<engine::Renderer>());
//   materials.OnDestroy();                          // when the area import goes
//
// Needs the world shaders registered (RegisterWorldShaders) and the "Ignore Camera
// Collider" layer named. Main thread only.

#include "Core/Records/Area/ObjectAttribute.h"

#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <string_view>

namespace hv {

class MaterialService;

class MaterialImporter {
 public:
  // `materials`: the app's shared conversions, which outlive the importer; an importer
  // made without them converts nothing (Import throws).
  explicit MaterialImporter(MaterialService* materials = nullptr) : materials_(materials) {}

  static constexpr std::string_view SmoothnessPropertyName = "glossinessFactor";
  static constexpr std::string_view EmissiveIntensityPropertyName = "_EmissiveIntensity";
  static constexpr std::string_view AlphaCutoffPropertyName = "alphaCutoff";
  static constexpr std::string_view BaseColorTexturePropertyName = "baseColorTexture";
  static constexpr std::string_view IgnoreCameraLayerName = "Ignore Camera Collider";
  static constexpr std::string_view DefaultLayerName = "Default";
  // The render queue of transparent geometry.
  static constexpr int TransparentRenderQueue = 3000;

  // Sets up one node; `renderer` may be none.
  void Import(const ObjectAttribute& objectAttribute, engine::SceneObject& part, engine::Renderer* renderer);
  // Forgets the last node's attribute.
  void OnDestroy() { objectAttribute_ = ObjectAttribute(); }

  // The attribute of the node being (or last) set up.
  const ObjectAttribute& objectAttribute() const { return objectAttribute_; }

  // Render queue exactly 3000. A transparent material whose "alphaCutoff" is 0 is
  // given 0.002, so that its fully transparent texels still cut out.
  static bool IsTransparent(engine::Material& material);
  // At least one material, and every one transparent with a main colour of alpha 0.
  static bool IsInvisible(const engine::Renderer& renderer);

 private:
  void ApplyShaders(engine::Renderer& renderer, bool dither);

  MaterialService* materials_;
  ObjectAttribute objectAttribute_;
};

}  // namespace hv
