/*
 * Hides development-only objects and adds debugging aids to a scene. The visibility check runs
 * when the object starts, while the menu page is added from Construct, which stores the menu
 * service first because AddDebugMenu uses it. Recolouring walks the object tree and replaces
 * renderer materials without keeping the old ones.
 */
#include "Core/Services/Debug/OvraService.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Core/Records/Server/DomainService.h"

#include "engine/Core/Debug.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"

#include <memory>

namespace hv {

void OnlyForDevObject::OnStart() {
  // Staging and production builds never show it; nor does an app with no domain yet.
  bool develop = false;
  try {
    develop = domains_->Domain().Environment() == AppEnvironment::Develop;
  } catch (const engine::InvalidOperationException&) {
  }
  if (!develop) object().SetActive(false);
}

void OvraService::AddDebugMenu() {
  if (!engine::Debug::isDebugBuild()) return;
  std::vector<DebugMenu::ItemPtr> items{std::make_shared<DebugMenu::Item>("Test Message", [] {}, false)};
  menus_->AddDebugMenu(DebugMenu(DebugMenuName, std::move(items)));
}

void OvraService::AddDebugComponent(engine::SceneObject& target) { target.AddComponent<DebugScript>(); }

void OvraService::ChangeColorForDebug(engine::SceneObject& target, engine::Color debugColor) {
  engine::GltfShaders::EnsureRegistered();
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kLit));
  material->SetColor("_Color", debugColor);
  // The recursion colours the child's own children red and leaves the child to this call's colour.
  // With green on root > a > b, a ends green and b red.
  for (const auto& child : target.children()) {
    ChangeColorForDebug(*child, engine::Color(1, 0, 0, 1));
    if (auto* renderer = child->GetComponent<engine::Renderer>()) {
      // At least one slot is filled, so a renderer without materials gets the colour too; all
      // slots share one material object.
      std::vector<std::shared_ptr<engine::Material>> replaced(std::max<size_t>(1, renderer->baseMaterials().size()),
                                                              material);
      renderer->SetBaseMaterials(std::move(replaced));
    }
  }
}

}  // namespace hv
