/*
 * Builds in code the bomb objects that the raid's pools copy. A table gives each projectile attack
 * a holder, a pool part and a template bomb, while the meteor builder makes three like meteor
 * parts and one fan part. Both use MakeBomb, which puts a model, a warning disc and a flash
 * together from one shared ball mesh and leaves the template inactive. Each builder ends by having
 * its handler collect the parts, since a handler does not know of parts added after its last
 * collection.
 */
#include "Core/Games/Raid/Bomb/RaidBattleProjectileTemplates.h"

#include "Core/Games/Raid/Bomb/RaidBattleBomb.h"
#include "Core/Games/Raid/Bomb/RaidBattleBombHandler.h"
#include "Core/Games/Raid/Meteor/RaidBattleMeteorHandler.h"

#include "engine/Model/GltfModel.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace hv {

namespace {

// The sphere is 1 across, so an object's local scale equals the ball's diameter. The mesh is built
// on a thread's first call and then kept for that thread.
std::shared_ptr<engine::Mesh> BallMesh() {
  // A cache of one pure build: every ball shares the mesh.
  thread_local std::shared_ptr<engine::Mesh> mesh = [] {
    constexpr int kRings = 8, kSegments = 12;
    std::vector<engine::Vector3> vertices, normals;
    std::vector<int> triangles;
    // Both loops include their end value: 9 rows from pole to pole with 13 vertices each, 117 in
    // all. The last column repeats the first one's positions to close the seam, and the index step
    // of kSegments + 1 below relies on it.
    for (int r = 0; r <= kRings; ++r) {
      const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / kRings;
      for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
        // A unit vector, so it serves as the normal as it is and as the position at half length.
        // Row 0 is the top pole (0, 1, 0) and row 4 the equator.
        const engine::Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        vertices.push_back(n * 0.5f);
        normals.push_back(n);
      }
    }
    for (int r = 0; r < kRings; ++r) {
      for (int s = 0; s < kSegments; ++s) {
        // b lies one row below a in the same column. For r = 1, s = 2, a is 15 and b is 28, giving
        // triangles 15, 16, 28 and 28, 16, 29. In the two pole rows one triangle of each pair
        // shrinks to practically nothing.
        const int a = r * (kSegments + 1) + s, b = a + kSegments + 1;
        triangles.insert(triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
      }
    }
    auto made = std::make_shared<engine::Mesh>();
    made->SetVertices(std::move(vertices));
    made->SetNormals(std::move(normals));
    made->SetTriangles(std::move(triangles), 0);
    made->RecalculateBounds();
    return made;
  }();
  return mesh;
}

// The settings are moved into the bomb near the end, so the explosion radius has to be read for
// the disc and flash before that.
RaidBattleBomb* MakeBomb(engine::SceneObject* parent, const std::string& name, RaidBattleBomb::Settings settings,
                         engine::Color color, bool timeBomb) {
  auto* root = engine::SceneObject::Create(name, parent);
  auto* model = MakeBall("BulletModel", root, 0.4f, color);
  auto* warning = MakeBall("WarningArea", root, 0.1f, {1.f, 0.2f, 0.1f, 1.f});
  // Replaces the scale MakeBall set. The mesh is 1 across, so twice the radius makes the disc as
  // wide as the blast: radius 2 gives 4 by 0.05 by 4.
  warning->transform().SetLocalScale({settings.explosionRadius * 2, 0.05f, settings.explosionRadius * 2});
  auto* flash = MakeBall("Explosion", root, settings.explosionRadius * 2, {1.f, 0.55f, 0.1f, 1.f});
  // Hidden at first, so a bomb in flight does not show its explosion.
  flash->SetActive(false);
  RaidBattleBomb* bomb = nullptr;
  // The class chosen here is what the pool part's cast looks for when it hands over the throw's
  // server time; a plain bomb needs neither body nor collider.
  if (timeBomb) {
    auto* body = root->AddComponent<engine::RigidBody>();
    body->SetMass(0.5f);
    root->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    bomb = root->AddComponent<RaidBattleTimeBomb>();
  } else {
    bomb = root->AddComponent<RaidBattleBomb>();
  }
  bomb->settings() = std::move(settings);
  bomb->SetParts(model, warning, flash);
  // Has to come before the scope is added: on an active object the scope would wake on the
  // template itself instead of on a copy.
  root->SetActive(false);
  // Built by each copy as it wakes, under the raid's scope.
  root->AddComponent<RaidBattleBombLifetimeScope>();
  return bomb;
}

}  // namespace

engine::SceneObject* MakeBall(const char* name, engine::SceneObject* parent, float radius, engine::Color color) {
  auto* ball = engine::SceneObject::Create(name, parent);
  // The mesh has radius 0.5, so a radius of 0.4 needs a scale of 0.8.
  ball->transform().SetLocalScale(engine::Vector3::One() * (radius * 2));
  auto* renderer = ball->AddComponent<engine::ModelRenderer>();
  renderer->SetMesh(BallMesh());
  // The shaders must be registered before the lookup by name on the next line.
  engine::GltfShaders::EnsureRegistered();
  // Each ball gets its own material, so colouring one leaves the others alone although they share
  // the mesh.
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kLit));
  material->SetColor(color);
  renderer->SetBaseMaterial(material);
  return ball;
}

// Adds holders without looking for earlier ones, so call it once per handler: a second call would
// leave two parts per type, of which GetPart returns one.
void BuildBombParts(RaidBattleBombHandler& handler) {
  // The rows below fill these fields by position. Swapping two of the floats or flags would still
  // compile, so a new field needs a matching change in each row.
  struct Row {
    AttackType type;
    engine::Color color;
    float lifetime, explosionRadius, knockBackPower, hitSize;
    bool lookForward, shuriken, timeBomb;
    std::vector<engine::Vector3> fan;
    engine::Vector3 gravity;
    RaidBattleBombHandlerPart::ThrowSeType sound;
  };
  using Se = RaidBattleBombHandlerPart::ThrowSeType;
  const engine::Vector3 fall{0, -9.8f, 0}, straight{0, 0, 0};
  // For example, the shuriken row lives 2 seconds with blast radius 1, no knock-back and hit size
  // 0.1, faces its flight, and throws three bombs: one straight and two turned by 15 degrees. The
  // grenade is the only time bomb, and the bow has half of the usual fall.
  const std::vector<Row> rows = {
      {AttackType::DozerozBomb, {0.15f, 0.15f, 0.15f, 1}, 5, 2, 6, 0, false, false, false, {}, fall, Se::SeThrow2},
      {AttackType::SakuyaKunai, {0.7f, 0.7f, 0.8f, 1}, 2, 1, 0, 0.1f, true, false, false, {}, straight, Se::SeThrow2},
      {AttackType::NemuBrushBomb, {0.8f, 0.2f, 0.6f, 1}, 5, 2.5f, 4, 0, false, false, false, {}, fall, Se::SeThrow2},
      {AttackType::XiaolangBomb, {0.9f, 0.3f, 0.1f, 1}, 5, 2, 6, 0, false, false, false, {}, fall, Se::SeThrow2},
      {AttackType::SakuyaShuriken, {0.6f, 0.6f, 0.7f, 1}, 2, 1, 0, 0.1f, true, true, false,
       {{0, 15, 0}, {0, -15, 0}}, straight, Se::SeThrow2},
      {AttackType::WaterBomb, {0.2f, 0.5f, 1.f, 1}, 5, 2.5f, 3, 0, false, false, false, {}, fall, Se::SeWaterShot},
      {AttackType::WaterBullet, {0.3f, 0.6f, 1.f, 1}, 2, 1, 0, 0.15f, true, false, false, {}, straight,
       Se::SeWaterShot},
      {AttackType::Soybean, {0.9f, 0.8f, 0.4f, 1}, 3, 1, 0, 0.1f, false, false, false, {{0, 10, 0}, {0, -10, 0}},
       fall, Se::SeThrow2},
      {AttackType::TradingCardAttack, {1, 1, 1, 1}, 2, 1, 0, 0.1f, true, false, false, {}, straight, Se::SeThrow2},
      {AttackType::BowAttack, {0.6f, 0.4f, 0.2f, 1}, 3, 1, 0, 0.05f, true, false, false, {}, {0, -4.9f, 0},
       Se::SeThrow2},
      {AttackType::FireMagicAttack, {1, 0.4f, 0.1f, 1}, 2, 1.5f, 2, 0.2f, true, false, false, {}, straight,
       Se::SeThrow2},
      {AttackType::GunAttack, {0.3f, 0.3f, 0.3f, 1}, 1.5f, 0.8f, 0, 0.05f, true, false, false, {}, straight, Se::SeGun},
      {AttackType::MachineGunAttack, {0.3f, 0.3f, 0.3f, 1}, 1.5f, 0.8f, 0, 0.05f, true, false, false, {}, straight,
       Se::SeGun},
      {AttackType::BombGrenadeAttack, {0.2f, 0.35f, 0.15f, 1}, 3, 3, 8, 0, false, false, true, {}, fall,
       Se::SeThrow2},
  };
  for (const Row& row : rows) {
    auto* holder = engine::SceneObject::Create("BombPart_" + std::to_string(static_cast<int32_t>(row.type)),
                                               &handler.object());
    auto* part = holder->AddComponent<RaidBattleBombHandlerPart>();
    part->settings().type = row.type;
    // The same for each attack: 1.2 up and 0.5 ahead of the player. The throw delay and interval
    // are not set, so they keep their defaults of 0.3 and 1.
    part->settings().throwOffset = {0, 1.2f, 0.5f};
    part->settings().gravity = row.gravity;
    part->settings().throwSeType = row.sound;
    part->settings().multiBombAngles = row.fan;
    // Fresh for each row, so settings the table does not name stay at their defaults.
    RaidBattleBomb::Settings bomb;
    bomb.lifetime = row.lifetime;
    bomb.explosionRadius = row.explosionRadius;
    bomb.knockBackPower = row.knockBackPower;
    bomb.hitSize = row.hitSize;
    bomb.isLookForward = row.lookForward;
    bomb.isShuriken = row.shuriken;
    part->SetTemplate(MakeBomb(holder, "BombTemplate", bomb, row.color, row.timeBomb));
  }
  handler.CollectParts();
}

void BuildMeteorParts(RaidBattleMeteorHandler& handler) {
  // One value serves the three meteor types: MakeBomb takes a copy, so its move does not empty
  // this one.
  RaidBattleBomb::Settings meteor;
  meteor.isMeteor = true;
  meteor.lifetime = 8;
  meteor.explosionRadius = 3;
  meteor.knockBackPower = 5;
  meteor.hitSize = 0.5f;
  const engine::Color purple{0.63f, 0.35f, 0.67f, 1.f};
  for (AttackType type : {AttackType::RirozazMeteor, AttackType::OniAttack17, AttackType::AkikanMotion6}) {
    auto* holder =
        engine::SceneObject::Create("MeteorPart_" + std::to_string(static_cast<int32_t>(type)), &handler.object());
    auto* part = holder->AddComponent<RaidBattleMeteorHandlerPart>();
    part->settings().type = type;
    part->SetTemplate(MakeBomb(holder, "MeteorTemplate", meteor, purple, false));
  }
  // The bomb fan: five bombs spread 60 degrees, thrown up at 35 degrees.
  auto* holder = engine::SceneObject::Create(
      "FanPart_" + std::to_string(static_cast<int32_t>(AttackType::AkikanMotion7)), &handler.object());
  auto* fan = holder->AddComponent<RaidBattleEnadoriBombHandler>();
  fan->settings().type = AttackType::AkikanMotion7;
  fan->settings().meteorCount = 5;
  fan->settings().startDelay = 1;
  fan->fan() = {{0, 1.5f, 1}, 30, 35, 12};
  // A new value rather than the meteor's, so the fan's bombs keep the default lifetime and are not
  // marked as meteors.
  RaidBattleBomb::Settings bomb;
  bomb.explosionRadius = 2;
  bomb.knockBackPower = 4;
  fan->SetTemplate(MakeBomb(holder, "FanTemplate", bomb, {0.2f, 0.6f, 0.9f, 1}, false));
  handler.CollectParts();
}

}  // namespace hv
