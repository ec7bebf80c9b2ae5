/*
 * Loads a VRM avatar from binary glTF bytes, places instances of it in the scene, and drives each
 * instance's face, gaze and first-person view. A load parses the VRM JSON first, then builds the
 * glTF model, and publishes the avatar data last; a generation counter in the shared state makes
 * an overtaken load give up. Instantiating needs a finished load: it creates the scene objects,
 * turns 0.x models round, and only then wires the instance, which records rest poses from what it
 * finds. Expression weights and expression-driven gaze both end in one pass that rewrites the
 * blend shapes, while bone-driven gaze turns the eye bones from their rest pose. The toon shader's
 * registration and material checks stand apart from this flow.
 */
#include "engine/Model/VrmAvatar.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Math/GltfConvert.h"
#include "engine/Model/VrmData.h"
#include "engine/Render/Shader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace engine {

/* NAMES */

namespace {

// Left is the 0.x name, right the 1.0 name. The match is exact and case-sensitive, so the left
// side must stay lower-case as written: "blink_l" is found, "Blink_L" is not.
constexpr std::pair<std::string_view, std::string_view> kV0Presets[] = {
    {"a", "aa"},           {"i", "ih"},           {"u", "ou"},        {"e", "ee"},
    {"o", "oh"},           {"blink_l", "blinkLeft"}, {"blink_r", "blinkRight"}, {"joy", "happy"},
    {"sorrow", "sad"},     {"fun", "relaxed"},    {"lookup", "lookUp"}, {"lookdown", "lookDown"},
    {"lookleft", "lookLeft"}, {"lookright", "lookRight"}, {"neutral", "neutral"}, {"blink", "blink"},
    {"angry", "angry"},
};

}  // namespace

// The result views either a literal in the table or the caller's own characters when nothing
// matches, so in the second case it lives no longer than the argument.
std::string_view CanonicalVrmExpressionName(std::string_view name) {
  for (const auto& [v0, v1] : kV0Presets) {
    if (v0 == name) return v1;
  }
  return name;
}

// Scales linearly and saturates: with inputMaxValue 90 and outputScale 10, 45 degrees gives 5, 120
// gives 10, and a negative angle gives 0. Callers therefore pass magnitudes and put the sign back
// themselves.
float VrmRangeMap::Map(float degrees) const {
  // Written as a negated test so that a NaN maximum also returns 0, along with zero and negative
  // ones that would break the division or the clamp's bounds.
  if (!(inputMaxValue > 0)) return 0;
  return outputScale * std::clamp(degrees, 0.f, inputMaxValue) / inputMaxValue;
}

// The first entry wins when a key is repeated. The pointer aims into fields and is good only while
// that list is unchanged.
const std::string* VrmMeta::Field(std::string_view key) const {
  for (const auto& [k, v] : fields) {
    if (k == key) return &v;
  }
  return nullptr;
}

/* SHADER */

void VrmShaders::EnsureRegistered() {
  // The renderer's own registration of this shader (same name, properties and
  // defaults) wins when it ran first; either gives the same shader.
  if (Shader::Find(kToon)) return;
  using T = ShaderPropertyType;
  // The defaults of _ShadeToony, _ShadeShift, _OutlineWidth, _Cutoff and _Cull are also the
  // fallbacks in ValidateToon, so change the two together.
  Shader::Register(kToon,
                   {
                       {"_Color", T::Color, {1, 1, 1, 1}},
                       {"_MainTex", T::Texture, {}},
                       {"_MainTex_ST", T::Vector, {1, 1, 0, 0}},
                       {"_ShadeColor", T::Color, {0.6f, 0.6f, 0.7f, 1}},
                       {"_ShadeTexture", T::Texture, {}},
                       {"_Cutoff", T::Range, {0.5f, 0, 0, 0}},
                       {"_ShadeToony", T::Range, {0.9f, 0, 0, 0}},
                       {"_ShadeShift", T::Range, {}},
                       {"_EmissionColor", T::Color, {0, 0, 0, 1}},
                       {"_EmissionMap", T::Texture, {}},
                       {"_OutlineWidth", T::Range, {}},
                       {"_OutlineColor", T::Color, {0, 0, 0, 1}},
                       {"_Cull", T::Float, {2, 0, 0, 0}},
                   },
                   Shader::kGeometryQueue);
}

// Brings a material's queue and numbers back into the range the shader expects; materials on
// another shader are left alone.
void VrmShaders::ValidateToon(Material& m) {
  if (!m.shader() || m.shader()->name() != kToon) return;
  // The renderer blends from this queue on; the import's queues sit either side of it.
  constexpr int kTransparentFrom = 2501;
  // Blending wins when both keywords are on, so such a material is not treated as masked below.
  const bool blend = m.IsKeywordEnabled("_ALPHABLEND_ON");
  const bool mask = !blend && m.IsKeywordEnabled("_ALPHATEST_ON");
  // The queue is replaced only when it lies on the wrong side of the threshold. A blended material
  // at 3005 keeps its fine ordering, while one at 2000 is moved to the blend queue.
  if (blend != (m.renderQueue() >= kTransparentFrom)) {
    m.SetRenderQueue(blend ? GltfShaders::kBlendQueue : mask ? GltfShaders::kMaskQueue : GltfShaders::kOpaqueQueue);
  }
  const auto clamp = [&m](const char* name, float low, float high, float fallback) {
    const float v = m.GetFloat(name);
    // std::clamp lets NaN through, so non-finite values are caught first and replaced by the
    // fallback.
    m.SetFloat(name, std::isfinite(v) ? std::clamp(v, low, high) : fallback);
  };
  clamp("_ShadeToony", 0.f, 1.f, 0.9f);
  clamp("_ShadeShift", -1.f, 1.f, 0.f);
  clamp("_OutlineWidth", 0.f, std::numeric_limits<float>::max(), 0.f);
  const float cull = m.GetFloat("_Cull");
  // Only the exact values 0, 1 and 2 pass; a NaN fails all three comparisons and becomes 2 as
  // well.
  if (!(cull == 0.f || cull == 1.f || cull == 2.f)) m.SetFloat("_Cull", 2.f);
  if (mask) clamp("_Cutoff", 0.f, 1.f, 0.5f);
}

/* THE AVATAR */

struct VrmAvatar::State {
  explicit State(std::shared_ptr<IContentFetcher> fetcher) : model(std::move(fetcher)) {}
  GltfModel model;
  // Null until a load has succeeded in full. Instances hold their own reference, so their data
  // outlives a Release or a new load.
  std::shared_ptr<Data> data;
  std::string error;
  // Raised by each new load, by Release and by the destructor. A running load remembers its own
  // number and compares after every wait.
  uint64_t generation = 0;
  // Meshes the instances made (head-less copies), released with the import.
  std::shared_ptr<std::vector<std::shared_ptr<Mesh>>> madeMeshes = std::make_shared<std::vector<std::shared_ptr<Mesh>>>();
};

VrmAvatar::VrmAvatar(std::shared_ptr<IContentFetcher> fetcher) : state_(std::make_shared<State>(std::move(fetcher))) {}

// A load in flight owns a reference to the state, so the state survives the avatar; the raised
// number makes that load return false when it resumes.
VrmAvatar::~VrmAvatar() { ++state_->generation; }

namespace {

Task<bool> LoadVrmAsync(std::shared_ptr<VrmAvatar::State> state, Bytes bytes, std::string baseUrl,
                        GltfImportSettings settings, ProgressHandler progress, CancellationToken ct);

}  // namespace

Task<bool> VrmAvatar::LoadAsync(Bytes bytes, std::string baseUrl, GltfImportSettings settings, ProgressHandler progress,
                                CancellationToken ct) {
  // Hands over the shared state rather than this, so the coroutine never touches an avatar that
  // was destroyed while it waited.
  return LoadVrmAsync(state_, std::move(bytes), std::move(baseUrl), settings, std::move(progress), ct);
}

namespace {

Task<bool> LoadVrmAsync(std::shared_ptr<VrmAvatar::State> state, Bytes bytes, std::string baseUrl,
                        GltfImportSettings settings, ProgressHandler progress, CancellationToken ct) {
  const uint64_t generation = ++state->generation;
  // Cleared before the first wait, so isLoaded is false for the whole load and a failed load does
  // not leave the previous avatar's data in place.
  state->data.reset();
  state->error.clear();
  // The VRM's own JSON is read before the meshes: a file without the extension
  // fails without building anything.
  // Read with the glTF's own parse: on a worker thread when the settings ask for it.
  struct Parsed {
    std::string error;
    nlohmann::json doc;
  };
  // Captures nothing and returns its result by value, so it can run on a worker without touching
  // the shared state.
  auto read = [](const std::shared_ptr<Bytes>& file) {
    Parsed parsed;
    std::string json;
    parsed.error = vrm_detail::GlbJsonText(*file, json);
    if (parsed.error.empty()) parsed.error = vrm_detail::ParseVrmJson(json, parsed.doc);
    return parsed;
  };
  // Held by shared pointer because the worker's task needs its own hold on the bytes while this
  // coroutine is suspended.
  auto file = std::make_shared<Bytes>(std::move(bytes));
  Parsed parsed;
  if (settings.parseOnWorker) {
    auto reading = RunOnThreadPool([read, file] { return read(file); }, ct);
    parsed = co_await reading;
    // Leaves the error text alone: by now it belongs to whichever call raised the generation.
    if (state->generation != generation) co_return false;
  } else {
    parsed = read(file);
  }
  if (!parsed.error.empty()) {
    state->error = "VRM: " + parsed.error;
    co_return false;
  }
  // The worker is done with the file.
  auto load = state->model.LoadBinaryAsync(std::move(*file), std::move(baseUrl), settings, std::move(progress), ct);
  const bool loaded = co_await load;
  // Must come before the result is looked at, since a newer load uses the same model and its error
  // could be reported as this one's.
  if (state->generation != generation) co_return false;
  if (!loaded) {
    state->error = "VRM: " + state->model.error();
    co_return false;
  }
  auto data = std::make_shared<VrmAvatar::Data>();
  std::string err = vrm_detail::ReadVrm(parsed.doc, state->model, *data);
  if (!err.empty()) {
    // The meshes are already built at this point, so a VRM block that cannot be read has to give
    // them back.
    state->model.Release();
    state->error = "VRM: " + err;
    co_return false;
  }
  state->data = std::move(data);
  co_return true;
}

}  // namespace

bool VrmAvatar::isLoaded() const { return state_->data != nullptr; }
const std::string& VrmAvatar::error() const { return state_->error; }

namespace {
const VrmAvatar::Data& EmptyData() {
  static const VrmAvatar::Data empty;
  return empty;
}
}  // namespace

// Both branches name an existing object, so the accessors refer to the data itself and not to a
// copy. What they return is good only until a release or a new load drops that data, unless an
// instance still holds it.
#define HV_VRM_DATA (state_->data ? *state_->data : EmptyData())

VrmVersion VrmAvatar::version() const { return HV_VRM_DATA.version; }

std::optional<int> VrmAvatar::BoneNode(HumanoidBone bone) const {
  const int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanoidBoneCount) return std::nullopt;
  const int node = HV_VRM_DATA.boneNodes[static_cast<size_t>(i)];
  // A negative node index marks a bone the avatar does not have.
  if (node < 0) return std::nullopt;
  return node;
}

const std::vector<VrmExpression>& VrmAvatar::expressions() const { return HV_VRM_DATA.expressions; }
const VrmExpression* VrmAvatar::FindExpression(std::string_view name) const { return HV_VRM_DATA.Find(name); }
const VrmLookAt& VrmAvatar::lookAt() const { return HV_VRM_DATA.lookAt; }
const std::vector<VrmMeshAnnotation>& VrmAvatar::meshAnnotations() const { return HV_VRM_DATA.annotations; }
const VrmMeta& VrmAvatar::meta() const { return HV_VRM_DATA.meta; }
const GltfModel& VrmAvatar::model() const { return state_->model; }

#undef HV_VRM_DATA

// Also abandons a load in progress. The mesh list is emptied but stays the same object, shared
// with existing instances, so head-less meshes they make later are still destroyed by the next
// release.
void VrmAvatar::Release() {
  ++state_->generation;
  for (auto& m : *state_->madeMeshes) m->Destroy();
  state_->madeMeshes->clear();
  state_->model.Release();
  state_->data.reset();
}

// Exact names go first, so an avatar's own expression called "joy" is found before the preset
// "happy" that "joy" also stands for. The alias is matched against presets only.
const VrmExpression* VrmAvatar::Data::Find(std::string_view name) const {
  for (const auto& e : expressions) {
    if (e.name == name) return &e;
  }
  const std::string_view canonical = CanonicalVrmExpressionName(name);
  // With no alias to try, a second pass would only repeat the first.
  if (canonical == name) return nullptr;
  for (const auto& e : expressions) {
    if (e.isPreset && e.name == canonical) return &e;
  }
  return nullptr;
}

int VrmAvatar::Data::IndexOf(std::string_view name) const {
  const VrmExpression* e = Find(name);
  // The subtraction holds because Find returns a pointer into this same vector.
  return e ? static_cast<int>(e - expressions.data()) : -1;
}

struct VrmInstance::Wiring {
  std::shared_ptr<const VrmAvatar::Data> data;
  // Indexed by glTF node number, as are the bone nodes, expression binds and annotations; entries
  // can be null.
  std::vector<Ref<SceneObject>> nodes;
  std::shared_ptr<std::vector<std::shared_ptr<Mesh>>> madeMeshes;
};

VrmInstance* VrmAvatar::Instantiate(Transform& parent, CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (!state_->data) {
    state_->error = "VRM: no avatar is loaded";
    return nullptr;
  }
  const Data& data = *state_->data;
  std::string name = data.meta.name.empty() ? std::string("VRM") : data.meta.name;
  SceneObject* root = SceneObject::Create(std::move(name), &parent.object());
  if (!state_->model.InstantiateMainScene(root->transform())) {
    // The root is already in the scene under the parent, so a failed build has to take it out
    // again.
    DestroyNow(root);
    state_->error = "VRM: " + state_->model.error();
    return nullptr;
  }
  if (data.version == VrmVersion::V0) {
    // Half a turn about Y, so that the model faces forward as 1.0 models do.
    const Quaternion turn = Quaternion::Euler(0, 180, 0);
    // The turn goes on the root's children, leaving the root's own rotation free for the caller.
    // Positions turn too, or the parts would spin in place: a child at (1, 0, 2) moves to (-1, 0,
    // -2).
    for (const auto& child : root->children()) {
      Transform& t = child->transform();
      t.SetLocalPosition(turn * t.localPosition());
      t.SetLocalRotation(turn * t.localRotation());
    }
  }
  auto* instance = root->AddComponent<VrmInstance>();
  // Comes after the turn because Wire records the bones' rest frames, which must include it. The
  // node objects are those of the instantiation just made, so they are taken before another one
  // can replace them.
  instance->Wire({state_->data, state_->model.lastNodeObjects(), state_->madeMeshes});
  state_->error.clear();
  return instance;
}

/* THE INSTANCE */

VrmVersion VrmInstance::version() const { return data_ ? data_->version : VrmVersion::V1; }

// Until this has run data_ is null, and the public methods return neutral answers.
void VrmInstance::Wire(Wiring wiring) {
  data_ = std::move(wiring.data);
  nodes_ = std::move(wiring.nodes);
  madeMeshes_ = std::move(wiring.madeMeshes);
  boneMap_ = std::make_shared<HumanoidBoneMap>();
  // A 0.x model stands turned half round under its root (LoadVrm), its bones with it.
  if (data_->version == VrmVersion::V0) boneMap_->SetRigTurn(Quaternion::Euler(0, 180, 0));
  for (int b = 0; b < kHumanoidBoneCount; ++b) {
    const int node = data_->boneNodes[static_cast<size_t>(b)];
    if (node < 0 || static_cast<size_t>(node) >= nodes_.size() || !nodes_[static_cast<size_t>(node)]) continue;
    SceneObject* obj = nodes_[static_cast<size_t>(node)].Get();
    bones_[static_cast<size_t>(b)] = &obj->transform();
    restRotations_[static_cast<size_t>(b)] = obj->transform().localRotation();
    // The bone's rest rotation as seen from the instance root, so the way the parent happens to
    // face drops out. LookAt uses it to carry turns into the eye's own axes.
    restFrames_[static_cast<size_t>(b)] =
        Quaternion::Inverse(transform().rotation()) * obj->transform().rotation();
    boneMap_->SetBone(static_cast<HumanoidBone>(b), obj->name());
  }
  // A list per node, not a single renderer, because SetupFirstPerson adds the head-less twin
  // beside the original.
  morphRenderers_.assign(nodes_.size(), {});
  for (size_t n = 0; n < nodes_.size(); ++n) {
    if (!nodes_[n]) continue;
    if (auto* r = nodes_[n]->GetComponent<SkinnedModelRenderer>()) morphRenderers_[n].emplace_back(r);
  }
  // Runs parallel to the expressions: the index from IndexOf is valid in both.
  weights_.assign(data_->expressions.size(), 0.f);
}

Transform* VrmInstance::GetBoneTransform(HumanoidBone bone) const {
  const int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanoidBoneCount) return nullptr;
  return bones_[static_cast<size_t>(i)].Get();
}

// Returns false only for an unknown name or an unwired instance; a weight out of range is clamped,
// and a non-finite one becomes 0.
bool VrmInstance::SetExpressionWeight(std::string_view name, float weight) {
  if (!data_) return false;
  const int index = data_->IndexOf(name);
  if (index < 0) return false;
  weights_[static_cast<size_t>(index)] = std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
  // Everything is recomputed, since one expression's weight can hold back others and share blend
  // shapes with them.
  ApplyExpressions();
  return true;
}

float VrmInstance::GetExpressionWeight(std::string_view name) const {
  if (!data_) return 0;
  const int index = data_->IndexOf(name);
  return index < 0 ? 0.f : weights_[static_cast<size_t>(index)];
}

namespace {

enum class Group { None, Blink, LookAt, Mouth };

Group GroupOf(const VrmExpression& e) {
  // A custom expression that happens to share a preset's name belongs to no group and is never
  // held back.
  if (!e.isPreset) return Group::None;
  const std::string& n = e.name;
  if (n == "blink" || n == "blinkLeft" || n == "blinkRight") return Group::Blink;
  if (n == "lookUp" || n == "lookDown" || n == "lookLeft" || n == "lookRight") return Group::LookAt;
  if (n == "aa" || n == "ih" || n == "ou" || n == "ee" || n == "oh") return Group::Mouth;
  return Group::None;
}

// What remains of a group when an expression of weight w overrides it: at 0.25, Block leaves 0,
// Blend leaves 0.75, and no override leaves 1.
float Factor(VrmExpressionOverride o, float w) {
  switch (o) {
    case VrmExpressionOverride::Block: return w > 0 ? 0.f : 1.f;
    case VrmExpressionOverride::Blend: return 1.f - w;
    default: return 1.f;
  }
}

}  // namespace

void VrmInstance::ApplyExpressions() {
  const auto& exprs = data_->expressions;
  std::vector<float> effective(exprs.size());
  for (size_t i = 0; i < exprs.size(); ++i) {
    const float w = weights_[i];
    // Binary expressions switch strictly above one half, so 0.5 itself is off.
    effective[i] = exprs[i].isBinary ? (w > 0.5f ? 1.f : 0.f) : w;
  }
  // Expressions that are set hold back the blink, look-at and mouth groups.
  float blink = 1, look = 1, mouth = 1;
  // All factors are gathered before any weight is reduced, so the order of the expressions does
  // not matter. Factors multiply: two expressions blending blink at 0.5 each leave 0.25.
  for (size_t i = 0; i < exprs.size(); ++i) {
    if (effective[i] <= 0) continue;
    const Group g = GroupOf(exprs[i]);
    // A group does not hold back its own members, otherwise a blink that blocks blinking would
    // cancel itself.
    if (g != Group::Blink) blink *= Factor(exprs[i].overrideBlink, effective[i]);
    if (g != Group::LookAt) look *= Factor(exprs[i].overrideLookAt, effective[i]);
    if (g != Group::Mouth) mouth *= Factor(exprs[i].overrideMouth, effective[i]);
  }
  for (size_t i = 0; i < exprs.size(); ++i) {
    switch (GroupOf(exprs[i])) {
      case Group::Blink: effective[i] *= blink; break;
      case Group::LookAt: effective[i] *= look; break;
      case Group::Mouth: effective[i] *= mouth; break;
      default: break;
    }
  }
  // Every bound target is rewritten: the sum of what its binds give.
  std::vector<std::vector<float>> sums(morphRenderers_.size());
  for (size_t i = 0; i < exprs.size(); ++i) {
    for (const auto& b : exprs[i].binds) {
      if (b.node < 0 || static_cast<size_t>(b.node) >= sums.size()) continue;
      auto& s = sums[static_cast<size_t>(b.node)];
      // -1 marks a target that no bind names, as opposed to one whose sum is 0.
      if (s.size() <= static_cast<size_t>(b.index)) s.resize(static_cast<size_t>(b.index) + 1, -1.f);
      float& v = s[static_cast<size_t>(b.index)];
      // The maximum turns the marker into 0 before adding. Binds giving 0.3 and 0.4 to one target
      // go from -1 to 0.3 to 0.7.
      v = std::max(v, 0.f) + effective[i] * b.weight;
    }
  }
  for (size_t n = 0; n < sums.size(); ++n) {
    for (size_t t = 0; t < sums[n].size(); ++t) {
      // Unbound targets keep whatever weight they have. A bound target at 0 is still written,
      // which is what clears it after its expression is switched off.
      if (sums[n][t] < 0) continue;
      for (auto& r : morphRenderers_[n]) {
        if (r) r->SetBlendShapeWeight(static_cast<int>(t), std::clamp(sums[n][t], 0.f, 1.f));
      }
    }
  }
}

// Angles are in degrees, with positive yaw to the avatar's left and positive pitch up; non-finite
// angles count as straight ahead.
void VrmInstance::LookAt(float yaw, float pitch) {
  if (!data_) return;
  if (!std::isfinite(yaw)) yaw = 0;
  if (!std::isfinite(pitch)) pitch = 0;
  const VrmLookAt& la = data_->lookAt;
  if (la.type == VrmLookAtType::Expression) {
    auto set = [&](const char* name, float w) {
      const int i = data_->IndexOf(name);
      // Writes the stored weight directly so the blend shapes are rebuilt once after all four
      // directions. Directions not looked at get 0, replacing any weight set for them earlier.
      if (i >= 0) weights_[static_cast<size_t>(i)] = std::clamp(w, 0.f, 1.f);
    };
    set("lookLeft", yaw > 0 ? la.horizontalOuter.Map(yaw) : 0.f);
    set("lookRight", yaw < 0 ? la.horizontalOuter.Map(-yaw) : 0.f);
    set("lookUp", pitch > 0 ? la.verticalUp.Map(pitch) : 0.f);
    set("lookDown", pitch < 0 ? la.verticalDown.Map(-pitch) : 0.f);
    ApplyExpressions();
    return;
  }
  // Each eye turns inward by the inner map and outward by the outer one: looking to
  // the avatar's left turns the left eye outward and the right eye inward.
  const float leftYaw = yaw > 0 ? la.horizontalOuter.Map(yaw) : -la.horizontalInner.Map(-yaw);
  const float rightYaw = yaw > 0 ? la.horizontalInner.Map(yaw) : -la.horizontalOuter.Map(-yaw);
  const float eyePitch = pitch > 0 ? la.verticalUp.Map(pitch) : -la.verticalDown.Map(-pitch);
  auto turn = [&](HumanoidBone bone, float eyeYaw) {
    Transform* t = GetBoneTransform(bone);
    if (!t) return;
    // Yaw to the avatar's left is a turn about -Y of the avatar's frame (engine
    // axes, forward +Z), pitch up a turn about -X; the eye's own axes may differ
    // (a 0.x model is turned), so the turn is carried into them.
    const Quaternion frame = restFrames_[static_cast<size_t>(bone)];
    // Expresses a turn given in the avatar's frame in the eye's own axes. For an eye whose rest
    // frame is half a turn about Y, the pitch changes sign and the yaw stays the same.
    const Quaternion delta = Quaternion::Inverse(frame) * Quaternion::Euler(-eyePitch, -eyeYaw, 0) * frame;
    // Starts from the rest rotation, not the current one, so repeated calls do not add up.
    t->SetLocalRotation(restRotations_[static_cast<size_t>(bone)] * delta);
  };
  turn(HumanoidBone::LeftEye, leftYaw);
  turn(HumanoidBone::RightEye, rightYaw);
}

std::optional<Vector3> VrmInstance::LookAtOrigin() const {
  if (!data_) return std::nullopt;
  Transform* head = GetBoneTransform(HumanoidBone::Head);
  if (!head) return std::nullopt;
  return head->position() + data_->lookAt.offsetFromHeadBone;
}

namespace {

// The annotation of each node (the first one given for it), Auto where none.
std::vector<VrmFirstPersonType> AnnotationsByNode(const VrmAvatar::Data& data, size_t nodes) {
  std::vector<VrmFirstPersonType> out(nodes, VrmFirstPersonType::Auto);
  // Tracked apart from the types because Auto can be given explicitly: a first entry of Auto must
  // still beat a later one.
  std::vector<bool> set(nodes, false);
  for (const auto& a : data.annotations) {
    if (a.node < 0 || static_cast<size_t>(a.node) >= nodes || set[static_cast<size_t>(a.node)]) continue;
    set[static_cast<size_t>(a.node)] = true;
    out[static_cast<size_t>(a.node)] = a.type;
  }
  return out;
}

void SetLayerOfRenderer(Renderer& r, int layer) { r.object().SetLayer(layer); }

}  // namespace

// Works once per instance; later calls return 0 and change nothing. The result counts the
// head-less twins made, not the renderers that merely changed layer.
int VrmInstance::SetupFirstPerson(VrmFirstPersonLayers layers) {
  if (!data_ || firstPersonDone_) return 0;
  firstPersonDone_ = true;
  Transform* head = GetBoneTransform(HumanoidBone::Head);
  int made = 0;
  const std::vector<VrmFirstPersonType> annotations = AnnotationsByNode(*data_, nodes_.size());
  for (size_t n = 0; n < nodes_.size(); ++n) {
    SceneObject* obj = nodes_[n].Get();
    if (!obj) continue;
    auto* renderer = obj->GetComponent<ModelRenderer>();
    if (!renderer || !renderer->mesh()) continue;
    const VrmFirstPersonType type = annotations[n];
    if (type == VrmFirstPersonType::Both) continue;
    if (type == VrmFirstPersonType::FirstPersonOnly) {
      SetLayerOfRenderer(*renderer, layers.firstPersonOnly);
      continue;
    }
    if (type == VrmFirstPersonType::ThirdPersonOnly) {
      SetLayerOfRenderer(*renderer, layers.thirdPersonOnly);
      continue;
    }
    // Only Auto nodes get this far. With no head bone there is nothing to hide, so they keep their
    // layer.
    if (!head) continue;
    auto* skinned = dynamic_cast<SkinnedModelRenderer*>(renderer);
    // An unskinned mesh moves as a whole with its node, so it is hidden whole when it hangs from
    // the head and otherwise left as it is.
    if (!skinned || skinned->bones().empty()) {
      if (obj->transform().IsChildOf(head) || &obj->transform() == head)
        SetLayerOfRenderer(*renderer, layers.thirdPersonOnly);
      continue;
    }
    // Bones at or below the head erase the triangles they move.
    const auto& bones = skinned->bones();
    std::vector<bool> erasing(bones.size(), false);
    bool any = false;
    for (size_t b = 0; b < bones.size(); ++b) {
      Transform* t = bones[b].Get();
      // Kept parallel to the renderer's bones, so a vertex's bone index looks it up directly.
      // Missing bones erase nothing.
      erasing[b] = t && (t == head || t->IsChildOf(head));
      any |= erasing[b];
    }
    if (!any) continue;
    const Mesh& mesh = *skinned->mesh();
    const auto& weights = mesh.boneWeights();
    // Without one weight entry per vertex there is no telling what the head moves, so the mesh
    // stays in its present layer.
    if (weights.size() != static_cast<size_t>(mesh.vertexCount())) continue;
    auto erased = [&](int v) {
      const BoneWeight& w = weights[static_cast<size_t>(v)];
      for (size_t k = 0; k < 4; ++k) {
        const int bone = w.boneIndex[k];
        // Any positive influence is enough: a vertex bound 0.01 to the head and 0.99 to the neck
        // counts as erased.
        if (w.weight[k] > 0 && bone >= 0 && static_cast<size_t>(bone) < erasing.size() && erasing[static_cast<size_t>(bone)])
          return true;
      }
      return false;
    };
    // The original mesh must stay whole for the third-person view. Only triangle lists are
    // replaced in the copy; the vertices stay, so indices, bone weights and blend shapes still
    // line up.
    auto copy = std::make_shared<Mesh>(mesh);
    copy->SetName(mesh.name() + "_headless_");
    bool removed = false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& tris = mesh.GetTriangles(s);
      std::vector<int> kept;
      kept.reserve(tris.size());
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // One erased corner removes the whole triangle, so no face is left stretching towards the
        // hidden head.
        if (erased(tris[i]) || erased(tris[i + 1]) || erased(tris[i + 2])) {
          removed = true;
          continue;
        }
        kept.insert(kept.end(), {tris[i], tris[i + 1], tris[i + 2]});
      }
      // Set even when nothing is kept, so that the submeshes stay in step with the materials
      // copied below.
      copy->SetTriangles(std::move(kept), s);
    }
    // The head's bones are listed but move no triangle here, so the copy is dropped and the
    // original serves both views.
    if (!removed) continue;
    madeMeshes_->push_back(copy);
    // A sibling with the same local position, rotation and scale, so it coincides with the
    // original.
    SceneObject* twin = SceneObject::Create(obj->name() + "_headless_", obj->parent());
    twin->transform().SetLocalPosition(obj->transform().localPosition());
    twin->transform().SetLocalRotation(obj->transform().localRotation());
    twin->transform().SetLocalScale(obj->transform().localScale());
    auto* r = twin->AddComponent<SkinnedModelRenderer>();
    r->SetMesh(copy);
    r->SetBaseMaterials(skinned->baseMaterials());
    // Shares the original's bones, so both follow the same skeleton without any syncing.
    r->SetBones(skinned->bones());
    r->SetBindPoses(skinned->bindPoses());
    r->SetRootBone(skinned->rootBone());
    // Carries over the present face, since the twin would otherwise not show it until expressions
    // are next applied.
    for (int t = 0; t < mesh.blendShapeCount(); ++t) r->SetBlendShapeWeight(t, skinned->GetBlendShapeWeight(t));
    twin->SetLayer(layers.firstPersonOnly);
    obj->SetLayer(layers.thirdPersonOnly);
    // From here on ApplyExpressions writes to the twin along with the original.
    morphRenderers_[n].emplace_back(r);
    ++made;
  }
  return made;
}

}  // namespace engine
