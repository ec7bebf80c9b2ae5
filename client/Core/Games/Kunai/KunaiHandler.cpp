/*
 * Runs a kunai from the pool to its hit and back. KunaiHandler::Throw needs a target, a throw
 * token and an owner; it takes an element from the pool and awaits that element's own Throw. There
 * CheckHit probes each step ahead of the move, and OnHit turns the outcome into a HitType. A hit
 * moves the element's model under the struck object, so OnReturnToPool has to fetch it back before
 * the next flight. Remote throws take the same path, with their results dropped and no vibration.
 */
#include "Core/Games/Kunai/KunaiHandler.h"

#include "AV/IVibrationService.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/Services/Shared/DistanceCulling.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hv {

namespace {

// A collider stops a kunai when it is a burner or when something of it is drawn.
bool Stops(const engine::Collider& collider) {
  // Tested first, so a burner stops the kunai even when it has no renderer or is fully
  // transparent.
  if (collider.object().name().find(ThrownKunai::BurnerName) != std::string::npos) return true;
  auto* renderer = collider.object().GetComponent<engine::Renderer>();
  if (renderer == nullptr) return false;
  std::shared_ptr<engine::Material> material = renderer->baseMaterial();
  if (!material) return false;
  // A material without the world shader's colour is opaque.
  if (!material->HasProperty("baseColorFactor")) return true;
  // Only an alpha of exactly 0 lets the kunai through; 0.01 already stops it.
  return material->GetColor("baseColorFactor").a != 0.f;
}

}  // namespace

/* ONE KUNAI */

void ThrownKunai::Init(engine::SceneObject* kunaiModel) {
  kunaiModel_ = engine::Ref<engine::SceneObject>(kunaiModel);
  // Kept because flying and sticking overwrite the model's rotation; OnReturnToPool restores it
  // from here.
  defaultModelRotation_ = kunaiModel->transform().localRotation();
}

// Gives a unit vector towards the target shifted by this kunai's offset, or the zero vector when
// the target is gone or within 1e-5. Callers take zero length to mean that there is no direction.
engine::Vector3 ThrownKunai::AimDirection() const {
  engine::Transform* target = target_.Get();
  if (target == nullptr) return {};
  const engine::Vector3 d = target->position() + kunaiPositionOffset_ - transform().position();
  return d.magnitude() <= 1e-5f ? engine::Vector3{} : d.normalized();
}

engine::Task<kunai::HitType> ThrownKunai::Throw(engine::Vector3 startPosition, engine::Ref<engine::Transform> target,
                                                bool isFromLocalPlayer, int offsetIndex, float maxThrowLength,
                                                engine::Quaternion throwRotation, engine::CancellationToken token) {
  target_ = target;
  maxThrowLength_ = maxThrowLength;
  // The clamp keeps the index inside the four offsets: -1 uses entry 0 and 7 uses entry 3.
  kunaiPositionOffset_ = kunaiPositionOffsetList[static_cast<size_t>(std::clamp(offsetIndex, 0, 3))];
  auto* trail = object().GetComponent<engine::TrailRenderer>();
  // A cancelled flight goes back to the pool at once: the ended wave leaves no kunai behind.
  engine::Ref<ThrownKunai> self(this);
  // The callback holds a Ref instead of the bare pointer, so a cancel that comes after the element
  // is destroyed does nothing.
  auto onCancel = token.Register([self] {
    if (ThrownKunai* kunai = self.Get()) kunai->ReturnToPool();
  });
  // The start position was passed by value, so an owner who moves during these 100 ms does not
  // shift the start.
  auto wait = engine::Delay(100, engine::DelayType::Scaled, token);
  co_await wait;
  object().SetActive(true);
  // With an identity rotation, the default start offset and index 2 (0, 0.25, 0), the kunai starts
  // 1.45 above startPosition.
  transform().SetPosition(startPosition + throwRotation * (startPositionOffset + kunaiPositionOffset_));
  passedLength_ = 0;
  if (auto* model = kunaiModel_.Get()) {
    if (auto* culling = model->GetComponent<DistanceCulling>()) culling->ForceUpdate();
  }
  // Emission pauses over the jump from the old place; otherwise the trail would draw a streak from
  // there to the start.
  if (trail) trail->SetEmitting(false);
  auto trailWait = engine::Delay(25, engine::DelayType::Scaled, token);
  co_await trailWait;
  if (trail) trail->SetEmitting(true);
  std::optional<engine::RayHit> hit;
  while (true) {
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    // The ray covers the stretch that the step below is about to move, so a thin collider cannot
    // be jumped over. At speed 30 and a frame of 0.02 s both are 0.6 long.
    hit = CheckHit(dt);
    if (hit) break;
    // The length grows even without a direction, so a flight whose target has vanished still runs
    // out. With steps of 0.6 and a limit of 35, step 58 reaches 34.8 and step 59 ends the flight
    // at 35.4.
    passedLength_ += throwSpeed * dt;
    const engine::Vector3 d = AimDirection();
    transform().SetPosition(transform().position() + d * (throwSpeed * dt));
    if (auto* model = kunaiModel_.Get(); model && d.magnitude() > 0) {
      // The model's up axis is what points along the flight.
      model->transform().SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::Up(), d));
    }
    if (passedLength_ > maxThrowLength_) break;
    auto frame = engine::NextFrame(token);
    co_await frame;
  }
  // From here a cancel no longer pulls the kunai back, so one that has stuck stays until it is
  // returned.
  onCancel.Dispose();
  co_return OnHit(hit, isFromLocalPlayer, throwRotation);
}

std::optional<engine::RayHit> ThrownKunai::CheckHit(float frameSeconds) {
  const engine::Vector3 d = AimDirection();
  const float length = throwSpeed * frameSeconds;
  // Without a direction or with a frame of zero length there is no path to test.
  if (d.magnitude() == 0 || length <= 0) return std::nullopt;
  const int mask = static_cast<int>(engine::Layers::GetMask({IgnoreCameraLayerName, DefaultLayerName}));
  const int n = engine::Physics::CastRayAll(engine::Ray(transform().position(), d), length, hits_, mask,
                                            engine::QueryTriggers::Ignore);
  // The loop below returns the first collider that stops a kunai, so the hits must run from near
  // to far. An invisible collider at 0.2 is passed over for a visible one at 0.4, even if another
  // lies at 0.5.
  std::stable_sort(hits_.begin(), hits_.begin() + n,
                   [](const engine::RayHit& a, const engine::RayHit& b) { return a.distance < b.distance; });
  for (int i = 0; i < n; ++i) {
    if (hits_[i].collider != nullptr && Stops(*hits_[i].collider)) return hits_[i];
  }
  return std::nullopt;
}

kunai::HitType ThrownKunai::OnHit(const std::optional<engine::RayHit>& hit, bool isFromLocalPlayer,
                                  engine::Quaternion throwRotation) {
  if (!hit || hit->collider == nullptr) {
    object().SetActive(false);  // stays handed out until the next return of all
    return kunai::HitType::None;
  }
  // The element moves first, so the model under it is at the hit point when it changes parent and
  // then follows the struck object.
  transform().SetPosition(hit->point + throwRotation * hitPositionOffset);
  engine::SceneObject& struck = hit->collider->object();
  if (auto* model = kunaiModel_.Get()) model->transform().SetParent(&struck.transform(), true);
  const engine::Vector3 throwForward = throwRotation * engine::Vector3::Forward();
  // A target counts only when its forward points the same way as the throw, that is, when it is
  // struck from behind. For a throw along (0, 0, 1), a target facing (0, 0, 1) gives 1 and Target;
  // one facing (0, 0, -1) gives -1 and Obstacle, as does a right angle with 0.
  if (struck.GetComponent<KunaiGameTarget>() != nullptr &&
      engine::Vector3::Dot(throwForward, struck.transform().forward()) > 0) {
    if (isFromLocalPlayer && vibration_) vibration_->Vibrate(VibrationType::ImpactHeavy);
    return kunai::HitType::Target;
  }
  if (isFromLocalPlayer && vibration_) vibration_->Vibrate(VibrationType::ImpactLight);
  // Nothing sticks in a burner: the kunai goes back at once, yet the result is still Obstacle.
  if (struck.name().find(BurnerName) != std::string::npos) ReturnToPool();
  return kunai::HitType::Obstacle;
}

void ThrownKunai::OnReturnToPool() {
  if (auto* model = kunaiModel_.Get()) {
    // Undoes what a flight did to the model: the parent first, then the local pose, which is
    // relative to that parent.
    model->transform().SetParent(&transform(), false);
    model->transform().SetLocalPosition({});
    model->transform().SetLocalRotation(defaultModelRotation_);
  }
  object().SetActive(false);
}

/* THE POOL AND THE HAND */

void KunaiHandler::Setup(engine::Transform* localCharacter, AreaImporter* areaImporter, float maxThrowLength) {
  localCharacter_ = engine::Ref<engine::Transform>(localCharacter);
  // Zero or a negative length falls back to 35.
  maxThrowLength_ = maxThrowLength > 0 ? maxThrowLength : DefaultMaxThrowLength;
  // Setup returns before the model is found; until then Grab does nothing.
  FindModel(engine::Ref<AreaImporter>(areaImporter)).Forget();
}

engine::Task<void> KunaiHandler::FindModel(engine::Ref<AreaImporter> importer) {
  // A null or destroyed importer ends the wait too, and the search still runs. The destroy token
  // ends the wait with this handler.
  auto ready = engine::WaitUntil([importer] { return importer.Get() == nullptr || importer->IsComplete(); }, DestroyToken());
  co_await ready;
  if (auto* model = engine::SceneManager::Instance().FindObjectByName("bullet")) {
    kunaiModel_ = engine::Ref<engine::SceneObject>(model);
    // The found object serves only as the source of copies. It is switched off, so Grab and
    // OnInstantiate switch their copies on themselves.
    model->SetActive(false);
  }
}

void KunaiHandler::OnStart() {
  if (remoteActions_ == nullptr) return;
  // The callback captures this, so the subscription is tied to the handler's lifetime by AddTo.
  remoteActions_->OnThrowKunaiAsObservable()
      .Subscribe([this](const RemoteThrowKunaiEvent& e) {
        if (e.state == nullptr) return;
        // Only during the local wave: without its target and token nothing flies.
        if (target_.Get() != nullptr && throwToken_ && !throwToken_->IsCancellationRequested()) {
          if (auto user = e.state->SharedUserData()) {
            engine::Debug::Log("kunai game: {}'s kunai flies (uid {}, power {})", user->Username(), user->UID(),
                               e.isPowerUp);
          }
        }
        ThrowForRemote(&e.state->Root(), e.isPowerUp);
      })
      .AddTo(this);
}

void KunaiHandler::ThrowForRemote(engine::Transform* owner, bool isPowerUp) {
  // The indexes pick entries of kunaiPositionOffsetList: a power-up sends one to each side, one
  // above and one straight at the target, all in flight together.
  const std::vector<int> indexes = isPowerUp ? std::vector<int>{1, 2, 3, 0} : std::vector<int>{0};
  for (int index : indexes) {
    // Counted before Throw checks its conditions, so a power-up event adds 4 even when nothing can
    // fly.
    ++remoteThrows_;
    Throw(owner, false, index).Forget();
  }
}

engine::Transform* KunaiHandler::Hand() {
  // The deep search runs only while the cache is empty or its transform is gone; a failed search
  // is repeated on the next call.
  if (handCache_.Get() == nullptr) {
    if (engine::Transform* character = localCharacter_.Get()) {
      handCache_ = engine::Ref<engine::Transform>(TransformExtension::FindDeepChild(*character, {"hand.R", "Hand.R"}));
    }
  }
  return handCache_.Get();
}

void KunaiHandler::Grab() {
  engine::SceneObject* model = kunaiModel_.Get();
  if (model == nullptr) return;
  // One copy is made and then reused, since HideGrabbedKunai only switches it off.
  if (grabbedKunai_.Get() == nullptr) {
    engine::Transform* hand = Hand();
    // A character without a hand bone of either name holds the kunai at its own transform.
    if (hand == nullptr) hand = localCharacter_.Get();
    if (hand == nullptr) return;
    auto* copy = engine::Instantiate(model, &hand->object());
    copy->transform().SetLocalPosition(grabOffset);
    copy->transform().SetLocalEulerDegrees(grabRotation);
    grabbedKunai_ = engine::Ref<engine::SceneObject>(copy);
  }
  grabbedKunai_->SetActive(true);
}

void KunaiHandler::HideGrabbedKunai() {
  if (auto* grabbed = grabbedKunai_.Get()) grabbed->SetActive(false);
}

void KunaiHandler::ReturnAllKunai() {
  // Reads the front anew each round because ReturnToPool changes the list; the loop ends only if
  // each return takes its element off it.
  while (!ActiveObjectList().empty()) {
    ThrownKunai* first = ActiveObjectList().front().Get();
    if (first == nullptr) break;
    first->ReturnToPool();
  }
}

engine::Task<kunai::HitType> KunaiHandler::Throw(engine::Transform* owner, bool isFromLocalPlayer, int index) {
  if (target_.Get() == nullptr || !throwToken_ || owner == nullptr) co_return kunai::HitType::None;
  // Built on the first throw instead of in Setup, because the model turns up only after the area
  // import.
  if (Template() == nullptr && kunaiModel_.Get() != nullptr) {
    // The pool's template: an empty element whose copies get their own kunai model.
    auto* element = engine::SceneObject::Create("ThrownKunai", &object());
    auto* kunai = element->AddComponent<ThrownKunai>();
    kunai->kunaiPositionOffsetList = {engine::Vector3{0, 0, 0}, {-0.35f, 0, 0}, {0, 0.25f, 0}, {0.35f, 0, 0}};
    // A short streak that thins out behind the kunai.
    auto* trail = element->AddComponent<engine::TrailRenderer>();
    trail->SetTime(0.25f);
    trail->SetWidths(0.05f, 0.f);
    trail->SetColors({1.f, 1.f, 1.f, 0.8f}, {1.f, 1.f, 1.f, 0.f});
    element->SetActive(false);
    SetTemplate(kunai);
  }
  ThrownKunai* kunai = GetObject();
  if (kunai == nullptr) co_return kunai::HitType::None;
  engine::Ref<ThrownKunai> element(kunai);
  // Target and token are passed by value, so a later SetTarget or SetThrowToken does not touch a
  // kunai already in flight.
  auto flight = kunai->Throw(owner->position(), target_, isFromLocalPlayer, index, maxThrowLength_, throwRotation_,
                             *throwToken_);
  co_return co_await flight;
}

void KunaiHandler::OnInstantiate(ThrownKunai* obj) {
  engine::SceneObject* model = kunaiModel_.Get();
  if (model == nullptr) return;
  auto* copy = engine::Instantiate(model, &obj->object());
  copy->transform().SetLocalPosition({});
  copy->SetActive(true);
  // Init records the copy's local rotation as the default, so it must run before a flight turns
  // the model.
  obj->Init(copy);
  obj->SetVibration(vibration_);
}

}  // namespace hv
