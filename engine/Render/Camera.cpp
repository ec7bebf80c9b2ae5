#include "engine/Render/Camera.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Scalar.h"
#include "engine/Render/Display.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.f;
}

Rect Camera::pixelRect() const {
  const float w = target_ ? static_cast<float>(target_->width()) : static_cast<float>(Display::Current().width());
  const float h = target_ ? static_cast<float>(target_->height()) : static_cast<float>(Display::Current().height());
  // The viewport is clipped to the output.
  const float x0 = std::clamp(rect_.xMin(), 0.f, 1.f), x1 = std::clamp(rect_.xMax(), 0.f, 1.f);
  const float y0 = std::clamp(rect_.yMin(), 0.f, 1.f), y1 = std::clamp(rect_.yMax(), 0.f, 1.f);
  return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

Matrix4 Camera::projectionMatrix() const {
  if (orthographic_) {
    const float hh = orthographicSize_, hw = orthographicSize_ * aspect();
    return Matrix4::Ortho(-hw, hw, -hh, hh, near_, far_);
  }
  return Matrix4::Perspective(fieldOfView_, aspect(), near_, far_);
}

Matrix4 Camera::cameraToWorldMatrix() const {
  if (!owner()) return Matrix4::Identity();
  return Matrix4::TRS(transform().position(), transform().rotation(), Vector3::One());
}

Matrix4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

float Camera::HalfHeightAt(float distance) const {
  return orthographic_ ? orthographicSize_ : distance * std::tan(fieldOfView_ * 0.5f * kDegToRad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  const float hh = HalfHeightAt(v.z);
  const float hw = hh * aspect();
  if (hh == 0.f || hw == 0.f) return {0.5f, 0.5f, v.z};
  return {0.5f + 0.5f * v.x / hw, 0.5f + 0.5f * v.y / hh, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  const float hh = HalfHeightAt(vp.z);
  const float hw = hh * aspect();
  const Vector3 view((vp.x * 2.f - 1.f) * hw, (vp.y * 2.f - 1.f) * hh, vp.z);
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  const Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
  const Vector3 onNear = ViewportToWorldPoint({vp.x, vp.y, near_});
  if (orthographic_) return Ray(onNear, transform().forward());
  const Vector3 eye = owner() ? transform().position() : Vector3::Zero();
  return Ray(onNear, onNear - eye);
}

std::vector<Camera*> Camera::cameraStack() const {
  std::vector<Camera*> out;
  for (auto& r : stack_) {
    if (r) out.push_back(r.Get());
  }
  return out;
}

void Camera::AddToStack(Camera* overlay) {
  std::erase_if(stack_, [](const Ref<Camera>& r) { return !r; });
  if (overlay) stack_.emplace_back(overlay);
}

void Camera::RemoveFromStack(Camera* overlay) {
  std::erase_if(stack_, [&](const Ref<Camera>& r) { return !r || r.Get() == overlay; });
}

namespace {

// Where an object stands in scene then hierarchy order: its scene's place (the loaded
// scenes in order, then the persistent one), then the sibling index of its root and of
// each object down to it. None for an object of a scene still loading.
std::optional<std::vector<int>> OrderKey(const SceneObject& object, const std::vector<Scene*>& scenes) {
  const auto scene = std::find(scenes.begin(), scenes.end(), object.scene());
  if (scene == scenes.end()) return std::nullopt;
  std::vector<int> key;
  for (const SceneObject* o = &object; o; o = o->parent()) key.push_back(o->transform().GetSiblingIndex());
  key.push_back(static_cast<int>(scene - scenes.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

std::vector<Camera*> Camera::allCameras() {
  // A camera starts or stops counting only through OnEnable and OnDisable, which move
  // the generation: until then the set found by the last scene walk holds, and only its
  // order is taken again. The walk visits every object of every scene, which a loading
  // world paid once a frame. A cache: losing it costs one walk.
  static thread_local struct {
    const FrameLoop* loop = nullptr;
    uint64_t generation = 0;
    bool valid = false;
    std::vector<Ref<Camera>> cameras;
  } known;
  const FrameLoop* loop = &FrameLoop::Current();
  std::vector<Camera*> out;
  if (known.valid && known.loop == loop && known.generation == generation_) {
    for (const auto& ref : known.cameras) {
      if (Camera* c = ref.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    }
    bool ordered = out.size() == known.cameras.size();
    if (ordered && out.size() > 1) {
      auto& manager = SceneManager::Instance();
      auto scenes = manager.LoadedScenes();
      scenes.push_back(manager.PersistentScene());
      std::vector<std::pair<std::vector<int>, Camera*>> keyed;
      for (Camera* c : out) {
        auto key = OrderKey(c->object(), scenes);
        if (!key) {
          ordered = false;
          break;
        }
        keyed.emplace_back(std::move(*key), c);
      }
      if (ordered) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
      }
    }
    if (ordered) return out;
    out.clear();
  }
  for (auto* c : SceneManager::Instance().FindObjectsByType<Camera>()) {
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  known.loop = loop;
  known.generation = generation_;
  known.valid = true;
  known.cameras.assign(out.begin(), out.end());
  return out;
}

Camera* Camera::main() {
  // The scene walk is kept to once a frame however many callers ask (a crowd arriving
  // asks once per player); a camera enabled, disabled, destroyed or untagged since asks
  // again. A cache of the answer, as above.
  static thread_local struct {
    const FrameLoop* loop = nullptr;
    int64_t frame = -1;
    uint64_t generation = 0;
    bool found = false;
    Ref<Camera> camera;
  } cache;
  const FrameLoop* loop = &FrameLoop::Current();
  const int64_t frame = Time::frameCount();
  if (cache.loop == loop && cache.frame == frame && cache.generation == generation_) {
    Camera* c = cache.camera.Get();
    if (!cache.found) return nullptr;
    if (c && c->IsActiveAndEnabled() && c->object().HasTag("MainCamera")) return c;
  }
  Camera* found = nullptr;
  for (auto* c : allCameras()) {
    if (c->object().HasTag("MainCamera")) {
      found = c;
      break;
    }
  }
  cache = {loop, frame, generation_, found != nullptr, Ref<Camera>(found)};
  return found;
}

}  // namespace engine
