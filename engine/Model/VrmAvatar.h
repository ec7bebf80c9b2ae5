#pragma once
// VrmAvatar: a humanoid avatar in the VRM format (a GLB with the "VRM" extension of
// the 0.x versions or "VRMC_vrm" of 1.0), read on top of GltfModel, and VrmInstance,
// the component that runs one instantiated copy of it.
//
//   engine::VrmAvatar avatar;
//   auto load = avatar.LoadAsync(bytes, url, {}, {}, ct);
//   if (!co_await load) Debug::LogError("{}", avatar.error());     // the default skin then
//   engine::VrmInstance* vrm = avatar.Instantiate(pivot->transform(), ct);
//   animator->SetBoneMap(vrm->boneMap());
//   vrm->SetExpressionWeight("happy", 1);
//   vrm->LookAt(10, -5);                                             // yaw, pitch in degrees
//   vrm->SetupFirstPerson({firstPersonLayer, thirdPersonLayer});     // the "_headless_" copies
//   avatar.Release();
//
// One name space for expressions, the 1.0 preset names: "neutral", "aa", "ih", "ou",
// "ee", "oh", "blink", "blinkLeft", "blinkRight", "happy", "angry", "sad",
// "relaxed", "surprised", "lookUp", "lookDown", "lookLeft", "lookRight". The 0.x
// presets read as: a→aa, i→ih, u→ou, e→ee, o→oh, blink_l→blinkLeft,
// blink_r→blinkRight, joy→happy, sorrow→sad, fun→relaxed, lookup→lookUp,
// lookdown→lookDown, lookleft→lookLeft, lookright→lookRight (0.x has no
// "surprised"); the 0.x names are also accepted by every look-up. Custom
// expressions keep the name the file gives them.
//
// Humanoid bones map onto engine::HumanoidBone; 1.0 renamed the thumb, so 1.0's
// thumbMetacarpal/Proximal/Distal are the engine's ThumbProximal/Intermediate/Distal
// and 0.x's thumbProximal/Intermediate/Distal map by name.
//
// Orientation: 1.0 avatars face glTF's +Z and 0.x avatars -Z; VrmInstance turns a
// 0.x model half a turn about Y under its root so that both face the engine's
// forward, and look-at offsets are given in that frame (1.0 offsets are glTF
// vectors and have X negated; 0.x offsets are written in the avatar's left-handed
// frame already and are taken as they are).
//
// Not read: spring bones, node constraints, expression material binds and texture
// transform binds (logged), MToon screen-space outlines, rim, matcap, UV animation
// and the global-illumination factor.
//
// Failures: bad input never throws and never crashes. A load fails with error() set
// for a file that is not a glTF, has no VRM extension, lacks a required bone (0.x:
// hips, spine, chest, neck, head, upper and lower legs, feet, upper and lower arms,
// hands; 1.0 the same without chest and neck) or has an upperChest without a chest,
// maps one node to two bones, binds an expression to a morph target that does not
// exist, or has a look-at without a head bone; so does one beyond the glTF limits
// (GltfLimits) or with more than 1,024 expressions, 65,536 morph-target binds (0.x binds
// counted once per node showing their mesh) or 65,536 first-person annotations. The
// avatar then is not loaded and the caller shows its default. A cancelled token ends a load with
// OperationCanceledException, as every wait does. Main thread only.

#include "engine/Animation/HumanoidBone.h"
#include "engine/Assets/ContentFetcher.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"
#include "engine/Math/Vector3.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class VrmVersion { V0, V1 };

enum class VrmExpressionOverride { None, Block, Blend };

// One morph target an expression drives: the renderer of a glTF node, its target,
// and the target's weight (0..1) at expression weight 1.
struct VrmMorphBind {
  int node = -1;
  int index = 0;
  float weight = 1;
};

struct VrmExpression {
  std::string name;      // the one name space above
  bool isPreset = false;
  bool isBinary = false;  // weights above 0.5 count as 1, others as 0
  VrmExpressionOverride overrideBlink = VrmExpressionOverride::None;
  VrmExpressionOverride overrideLookAt = VrmExpressionOverride::None;
  VrmExpressionOverride overrideMouth = VrmExpressionOverride::None;
  std::vector<VrmMorphBind> binds;
};

enum class VrmLookAtType { Bone, Expression };

// Input angles (degrees, 0..inputMaxValue) to an output: degrees of eye rotation for
// Bone look-at, expression weight for Expression look-at. 0.x curves are read as
// straight lines from (0, 0) to (xRange, yRange).
struct VrmRangeMap {
  float inputMaxValue = 90;
  float outputScale = 10;
  float Map(float degrees) const;
};

struct VrmLookAt {
  VrmLookAtType type = VrmLookAtType::Bone;
  // From the head bone to between the eyes, in the avatar's frame (engine axes).
  Vector3 offsetFromHeadBone;
  VrmRangeMap horizontalInner, horizontalOuter, verticalDown, verticalUp;
};

enum class VrmFirstPersonType { Auto, FirstPersonOnly, ThirdPersonOnly, Both };

struct VrmMeshAnnotation {
  int node = -1;
  VrmFirstPersonType type = VrmFirstPersonType::Auto;
};

struct VrmMeta {
  std::string name, version;
  std::vector<std::string> authors;
  // Every member of the file's meta (licence and permission fields included) as
  // text, in file order: numbers and booleans as JSON writes them, lists joined
  // with ", ".
  std::vector<std::pair<std::string, std::string>> fields;
  const std::string* Field(std::string_view key) const;
};

// The render layers of the first-person set-up.
struct VrmFirstPersonLayers {
  int firstPersonOnly = 0;  // seen only by the first-person camera (the head-less copies)
  int thirdPersonOnly = 0;  // hidden from the first-person camera (the head)
};

// The toon shader VRM materials use: "_Color" × "_MainTex" where lit, "_ShadeColor"
// × "_ShadeTexture" in shade, a step of width 1 - "_ShadeToony" centred at N·L =
// "_ShadeShift", "_Cutoff" (with _ALPHATEST_ON), "_EmissionColor" × "_EmissionMap",
// "_OutlineWidth" (world units) and "_OutlineColor", "_Cull". Both MToon versions'
// shading bands are carried over by their centre and width; render queue and alpha
// mode (keywords _ALPHATEST_ON, _ALPHABLEND_ON) are kept.
struct VrmShaders {
  static constexpr const char* kToon = "Avatar/Toon";
  static void EnsureRegistered();
  // Brings a toon material that was changed after its import back to a state the
  // shader draws as its alpha mode says: the render queue on the mode's side of the
  // transparent queues (the mode's own queue when not), "_ShadeToony" within [0, 1],
  // "_ShadeShift" within [-1, 1], "_OutlineWidth" not negative, "_Cull" one of 0, 1,
  // 2, and a masked material's "_Cutoff" within [0, 1]. A value that is no number
  // takes the shader's default. Other materials are left as they are.
  static void ValidateToon(Material& material);
};

// The 1.0 name of an expression name of either version ("joy" → "happy"); the name
// itself when it is not a 0.x preset.
std::string_view CanonicalVrmExpressionName(std::string_view name);

class VrmInstance;

class VrmAvatar {
 public:
  explicit VrmAvatar(std::shared_ptr<IContentFetcher> fetcher = nullptr);
  ~VrmAvatar();
  VrmAvatar(const VrmAvatar&) = delete;
  VrmAvatar& operator=(const VrmAvatar&) = delete;

  // A VRM file (binary glTF). Replaces what an earlier load made.
  Task<bool> LoadAsync(Bytes bytes, std::string baseUrl, GltfImportSettings settings, ProgressHandler progress,
                       CancellationToken ct);
  bool isLoaded() const;
  const std::string& error() const;

  VrmVersion version() const;
  // The glTF node of a bone; none when the avatar lacks it.
  std::optional<int> BoneNode(HumanoidBone bone) const;
  const std::vector<VrmExpression>& expressions() const;
  const VrmExpression* FindExpression(std::string_view name) const;
  const VrmLookAt& lookAt() const;
  const std::vector<VrmMeshAnnotation>& meshAnnotations() const;
  const VrmMeta& meta() const;
  const GltfModel& model() const;

  // The main scene under a new object (named after the avatar) below parent, with a
  // VrmInstance on it; null with error() set when nothing is loaded or the scene
  // cannot be made. A cancelled token throws OperationCanceledException and leaves
  // nothing behind.
  VrmInstance* Instantiate(Transform& parent, CancellationToken ct = {});

  // Destroys the meshes (the head-less copies' too), materials and textures of the
  // import; instances stay, their renderers then hold destroyed assets.
  void Release();

  // Internal: the parsed extension data, and what a load in flight shares.
  struct Data;
  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The runtime of one instantiated avatar: bone transforms, expressions on the
// renderers' morph weights, look-at and the first-person set-up. It cannot be
// cloned (copying its object throws NotSupportedException): every copy of an
// avatar comes from VrmAvatar::Instantiate.
class VrmInstance : public Component {
 public:
  const std::shared_ptr<const VrmAvatar::Data>& data() const { return data_; }
  VrmVersion version() const;
  // Names the bones' objects for the animator; object names as the file gives them.
  std::shared_ptr<HumanoidBoneMap> boneMap() const { return boneMap_; }
  Transform* GetBoneTransform(HumanoidBone bone) const;

  // False for a name no expression has. Weights are clamped to 0..1 and applied at
  // once: a bound target's weight is the sum over the expressions of their
  // effective weight times the bind's weight, after binary rounding and the
  // overrides of the expressions that are set.
  bool SetExpressionWeight(std::string_view name, float weight);
  float GetExpressionWeight(std::string_view name) const;

  // Turns the eyes (Bone look-at) or sets the look expressions (Expression
  // look-at); yaw positive to the avatar's left, pitch positive up, in degrees.
  void LookAt(float yawDegrees, float pitchDegrees);
  // The world position the avatar looks from: head bone plus the look-at offset
  // (unrotated); none without a head transform.
  std::optional<Vector3> LookAtOrigin() const;

  // Applies the first-person annotations once: FirstPersonOnly and ThirdPersonOnly
  // renderers move to their layers; an Auto renderer with triangles weighted to the
  // head (or a bone below it) gets a copy beside it, named "<name>_headless_",
  // without those triangles, on the first-person layer, and itself goes to the
  // third-person layer; an Auto renderer below the head that is not skinned goes to
  // the third-person layer. Meshes without an annotation count as Auto. Returns
  // the number of head-less copies made; a second call makes none.
  int SetupFirstPerson(VrmFirstPersonLayers layers);
  bool isFirstPersonSetUp() const { return firstPersonDone_; }

  // Internal: set up by VrmAvatar::Instantiate.
  struct Wiring;
  void Wire(Wiring wiring);

 private:
  void ApplyExpressions();
  std::shared_ptr<const VrmAvatar::Data> data_;
  std::shared_ptr<HumanoidBoneMap> boneMap_;
  std::array<Ref<Transform>, kHumanoidBoneCount> bones_{};
  std::array<Quaternion, kHumanoidBoneCount> restRotations_{};
  std::array<Quaternion, kHumanoidBoneCount> restFrames_{};  // bone axes in the avatar's frame at rest
  std::vector<Ref<SceneObject>> nodes_;  // by glTF node
  std::vector<std::vector<Ref<SkinnedModelRenderer>>> morphRenderers_;  // by glTF node
  std::vector<float> weights_;           // by expression
  std::shared_ptr<std::vector<std::shared_ptr<Mesh>>> madeMeshes_;
  bool firstPersonDone_ = false;
};

}  // namespace engine
