#include "Core/Game/Raid/RaidBattleTemplate.h"

#include "Core/Data/CustomRule/CustomRuleData.h"
#include "Core/Game/CustomGameHandler.h"
#include "Core/Game/Raid/AttackInfoTable.h"
#include "Core/Game/Raid/Bomb/RaidBattleBombHandler.h"
#include "Core/Game/Raid/Meteor/RaidBattleMeteorHandler.h"
#include "Core/Game/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Game/Raid/RaidBattleDamageValueEffectHandler.h"
#include "Core/Game/Raid/RaidBattleMeleeHandler.h"
#include "Core/Game/Raid/RaidBattlePresenter.h"
#include "Core/Game/Raid/RaidBattleView.h"
#include "Core/Views/EasyFadeUIView.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Model/GltfModel.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <cmath>
#include <string>
#include <vector>

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                         const std::string& text, float size) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({400, 90});
  Rect(o).SetAnchoredPosition(at);
  auto* label = o->AddComponent<engine::Label>();
  label->SetRaycastTarget(false);
  label->SetFontSize(size);
  label->SetText(text);
  return label;
}

// One damage number: a label that fades as a group; off until shown.
RaidBattleDamageValueEffect* MakeDamageNumber(engine::SceneObject* parent) {
  auto* o = MakeRect("DamageValue", parent);
  Rect(o).SetSizeDelta({240, 90});
  o->AddComponent<engine::CanvasGroup>();
  auto* fade = o->AddComponent<EasyFadeUIView>();
  engine::Label* label = MakeLabel("Value", o, {0, 0}, "", RaidBattleDamageValueEffect::kNormalFontSize);
  label->SetColor({1.f, 0.85f, 0.2f, 1.f});
  auto* effect = o->AddComponent<RaidBattleDamageValueEffect>();
  effect->SetParts(fade, label);
  o->SetActive(false);
  return effect;
}

// A cube of edge 1 around the origin, the stand-in model of a bomb whose item model
// has not loaded.
std::shared_ptr<engine::Mesh> CubeMesh() {
  using engine::Vector3;
  std::vector<Vector3> v, n;
  std::vector<int> tri;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& f : axes) {
    const Vector3 up = std::abs(f.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 side = Vector3::Cross(up, f);
    const int base = static_cast<int>(v.size());
    for (int k = 0; k < 4; ++k) {
      const float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = (k >= 2) ? 0.5f : -0.5f;
      v.push_back(f * 0.5f + side * su + up * sv);
      n.push_back(f);
    }
    tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetTriangles(tri, 0);
  return mesh;
}

engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, float size, engine::Color color) {
  engine::GltfShaders::EnsureRegistered();
  static const std::shared_ptr<engine::Mesh> cube = CubeMesh();
  auto* o = engine::SceneObject::Create(name, parent);
  o->transform().SetLocalScale({size, size, size});
  auto* renderer = o->AddComponent<engine::ModelRenderer>();
  renderer->SetMesh(cube);
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kLit));
  material->SetColor("_BaseColor", color);
  renderer->SetBaseMaterial(material);
  return o;
}

// A bomb template under `parent` (hidden: the pool clones it): a dark cube, a red
// explosion flash.
RaidBattleBomb* MakeBomb(const std::string& name, engine::SceneObject* parent, bool isMeteor) {
  auto* o = engine::SceneObject::Create(name, parent);
  engine::SceneObject* model = MakeBox("Model", o, isMeteor ? 0.8f : 0.35f, {0.15f, 0.15f, 0.18f, 1.f});
  engine::SceneObject* explosion = MakeBox("Explosion", o, 2.5f, {1.f, 0.45f, 0.1f, 1.f});
  explosion->SetActive(false);
  auto* bomb = o->AddComponent<RaidBattleBomb>();
  bomb->SetParts(model, nullptr, explosion);
  bomb->settings().isMeteor = isMeteor;
  bomb->settings().lifetime = isMeteor ? 6.f : 3.f;
  bomb->settings().knockBackPower = 4.f;
  o->SetActive(false);
  return bomb;
}

}  // namespace

engine::SceneObject* BuildRaidBattle(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_RaidBattle), parent);

  // The HUD: under the lobby games' canvases, over the world.
  auto* canvas = MakeRect("RaidCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(55);
  auto* base = MakeRect("BaseCanvasGroup", canvas);
  dialog_templates::Stretch(base);
  base->AddComponent<engine::CanvasGroup>();
  auto* damage = MakeRect("DamageImage", base);
  dialog_templates::Stretch(damage);
  auto* overlay = damage->AddComponent<engine::Image>();
  overlay->SetColor({0.9f, 0.05f, 0.05f, 0.f});
  overlay->SetRaycastTarget(false);
  engine::Label* jumps = MakeLabel("JumpCount", base, {-480, 300}, "", 40);
  jumps->object().SetActive(false);
  engine::Label* sword = MakeLabel("AttackIcon_Melee", base, {480, -300}, "SWORD", 40);
  engine::Label* bomb = MakeLabel("AttackIcon_Bomb", base, {480, -300}, "BOMB", 40);
  bomb->object().SetActive(false);
  auto* numbers = MakeRect("DamageValues", base);
  dialog_templates::Stretch(numbers);
  auto* numberPool = numbers->AddComponent<RaidBattleDamageValueEffectHandler>();
  numberPool->SetCanvas(canvas->GetComponent<engine::Canvas>());
  numberPool->SetTemplate(MakeDamageNumber(numbers));

  auto* arc = engine::SceneObject::Create("ThrowArc", root);
  auto* line = arc->AddComponent<engine::LineRenderer>();
  line->SetWidths(0.05f, 0.05f);
  line->SetUseWorldSpace(true);
  line->SetEnabled(false);

  auto* melee = engine::SceneObject::Create("MeleeHandler", root)->AddComponent<RaidBattleMeleeHandler>();
  melee->SetAttackInfoMasterData(DefaultAttackInfoMasterData());
  // One projectile part per thrown kind the players can select: the bomb of the weapon
  // button and the fortress grenade (its model is the unit's weapon).
  auto* bombs = engine::SceneObject::Create("BombHandler", root);
  for (AttackType type : {AttackType::DozerozBomb, AttackType::BombGrenadeAttack}) {
    auto* partObject = engine::SceneObject::Create("Part_" + std::to_string(static_cast<int>(type)), bombs);
    auto* part = partObject->AddComponent<RaidBattleBombHandlerPart>();
    part->settings().type = type;
    part->settings().throwOffset = {0, 1.5f, 0.5f};
    part->SetTemplate(MakeBomb("BombTemplate", partObject, false));
    if (type == AttackType::BombGrenadeAttack) part->Template()->settings().useWeaponItem = true;
  }
  bombs->AddComponent<RaidBattleBombHandler>();
  // The boss's meteors (its parts are found when the handler is made).
  auto* meteors = engine::SceneObject::Create("MeteorHandler", root);
  auto* meteorPartObject = engine::SceneObject::Create("Part_Meteor", meteors);
  auto* meteorPart = meteorPartObject->AddComponent<RaidBattleMeteorHandlerPart>();
  meteorPart->settings().type = AttackType::RirozazMeteor;
  meteorPart->SetTemplate(MakeBomb("MeteorTemplate", meteorPartObject, true));
  meteors->AddComponent<RaidBattleMeteorHandler>();
  engine::SceneObject::Create("SummonHandler", root)->AddComponent<RaidBattleSummonHandler>();

  auto* view = root->AddComponent<RaidBattleView>();
  view->canvas = engine::Ref<engine::SceneObject>(canvas);
  view->baseCanvasGroup = engine::Ref<engine::SceneObject>(base);
  view->damageImage = engine::Ref<engine::Image>(overlay);
  view->jumpCountText = engine::Ref<engine::Label>(jumps);
  view->lineRenderer = engine::Ref<engine::LineRenderer>(line);
  view->attackIcons = {
      {{AttackType::DozerozSword, AttackType::SakuyaSword, AttackType::XiaolangSword, AttackType::ContinuousSword,
        AttackType::ContinuousAxe, AttackType::ContinuousSpear, AttackType::ContinuousHammer,
        AttackType::ContinuousTwinSword},
       engine::Ref<engine::SceneObject>(&sword->object())},
      {AttackTypeExtension::BulletAttackTypes(), engine::Ref<engine::SceneObject>(&bomb->object())},
  };
  root->AddComponent<RaidBattlePresenter>();
  return root;
}

void RegisterRaidBattleTemplate(engine::AssetRegistry& registry) {
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_RaidBattle),
                            [](engine::SceneObject* parent) {
                              engine::SceneObject* root = BuildRaidBattle(parent);
                              // Last: it injects the root's parts from the scopes above.
                              root->AddComponent<RaidBattleLifetimeScope>();
                              return root;
                            });
}

}  // namespace hv
