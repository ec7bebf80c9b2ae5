/*
 * Finds the model for a skin address and makes an inactive instance of it; separately, adjusts the
 * materials of skins already made. A load settles the quality, looks up the model key, checks that
 * key, fetches the catalog if the key is unknown and then asks the model store for an instance,
 * which has to go back through ReleaseSkin. The shader functions are static and work on materials
 * shared by all instances of a model, so each change they make has to bear repeating. The
 * registered avatar information is the one member that changes after construction, and it
 * influences nothing but the quality of a load.
 */
#include "Core/Players/Avatar/AvatarSkinService.h"

#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Model/GltfModel.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace hv {

namespace {

// Property ids are looked up once at static initialization; the functions below then address
// materials by number.
const int kBumpMap = engine::Shader::PropertyToID("_BumpMap");
// The glTF importer's lit shader names its normal map so.
const int kNormalTexture = engine::Shader::PropertyToID("normalTexture");
const int kBaseMap = engine::Shader::PropertyToID("_BaseMap");
const int kMainTex = engine::Shader::PropertyToID("_MainTex");
const int kWorkflowMode = engine::Shader::PropertyToID("_WorkflowMode");
const int kMatcapTex = engine::Shader::PropertyToID("_MatcapTex");
// The engine's toon shader names its shade texture so; the MToon name is "_ShadeTex".
const int kShadeTexture = engine::Shader::PropertyToID("_ShadeTexture");
const int kShadeTex = engine::Shader::PropertyToID("_ShadeTex");
const int kCutoff = engine::Shader::PropertyToID("_Cutoff");
// Marks a shared material whose cutoff step was taken: re-binding the shaders of a
// model that stays loaded (every new wearer) must not lower it again.
const int kCutoffStepTaken = engine::Shader::PropertyToID("_HalvernCutoffStepTaken");
// Each of these names serves twice on a material: as a keyword to enable and as a float property
// set to 1. Both are set together.
constexpr const char* kGammaKeyword = "_HALVERNGAMMATOLINEAR";
constexpr const char* kGammaMain = "_HalvernGammaToLinear";
constexpr const char* kGammaShade = "_HalvernGammaToLinearShade";
constexpr const char* kGammaMat = "_HalvernGammaToLinearMat";

// _BaseMap wins if the shader has both properties, even when no texture is set in it; the result
// is then null and _MainTex is not tried.
std::shared_ptr<engine::Texture> MainTexture(const engine::Material& material) {
  if (material.HasProperty(kBaseMap)) return material.GetTexture(kBaseMap);
  if (material.HasProperty(kMainTex)) return material.GetTexture(kMainTex);
  return nullptr;
}

// The gamma rules are for textures compressed as ETC1 RGB (not sRGB), whose colours
// the app's shaders convert. The engine keeps textures uncompressed (RGB24, RGBA32,
// ...), so none qualifies and the rules leave materials on their shaders.
bool IsEtc1(const std::shared_ptr<engine::Texture>&) { return false; }

// A workflow mode of 0 means specular, compared with a small tolerance because it is stored as a
// float. A material without the property counts as not specular.
bool IsSpecular(const engine::Material& material) {
  return material.HasProperty(kWorkflowMode) && std::fabs(material.GetFloat(kWorkflowMode)) < 1e-4f;
}

// The avatar shaders render what the pipeline's lit and unlit shaders do; registered
// from those when the content did not bring them.
std::shared_ptr<engine::Shader> AvatarShader(const char* name, const std::shared_ptr<engine::Shader>& like) {
  // A shader already registered under the name is used as it is, so content can bring its own and
  // later calls reuse the one made here.
  if (auto found = engine::Shader::Find(name)) return found;
  std::vector<engine::ShaderProperty> properties = like->properties();
  // The copy needs this property beyond those of its pattern, since SwitchToGammaShader sets it.
  properties.push_back({kGammaKeyword, engine::ShaderPropertyType::Float, {}});
  return engine::Shader::Register(name, std::move(properties), like->renderQueue());
}

void SwitchToGammaShader(engine::Material& material, const char* name) {
  // The material's present shader is the pattern for the new one, so it is read before SetShader
  // replaces it.
  material.SetShader(AvatarShader(name, material.shader()));
  material.EnableKeyword(kGammaKeyword);
  material.SetFloat(kGammaKeyword, 1);
}

// Swaps in the shader now registered under the same name, or keeps the present one if there is
// none. The queue is read before and put back after, so a material at 2450 stays there whatever
// queue the shader brings.
void Rebind(engine::Material& material) {
  if (!material.shader()) return;
  const int queue = material.renderQueue();
  if (auto shader = engine::Shader::Find(material.shader()->name())) material.SetShader(shader);
  material.SetRenderQueue(queue);
}

// Handles the node's own renderer, then its children, depth first. Empty material entries are
// skipped.
void ReAcceptNode(engine::Transform& node) {
  if (auto* renderer = node.owner()->GetComponent<engine::Renderer>()) {
    for (const auto& material : renderer->baseMaterials()) {
      if (!material) continue;
      AvatarSkinService::DisableNormalMapIfNeeded(*material);
      // True means the material's shader has been dealt with already, toon re-binding included;
      // the others are re-bound here.
      if (!AvatarSkinService::GammaToLinearIfNeeded(*material)) Rebind(*material);
    }
    // Has to follow the loop, because the cutoff step can leave a value out of range. A masked
    // toon material with cutoff 1.5 goes to 1.49 there and is brought to 1 here.
    AvatarSkinService::Validate(renderer->baseMaterials());
  }
  for (int i = 0; i < node.childCount(); ++i) ReAcceptNode(*node.GetChild(i));
}

}  // namespace

/* SHADERS */

void AvatarSkinService::ReAcceptShader(engine::Transform* parent) {
  if (parent) ReAcceptNode(*parent);
}

void AvatarSkinService::DisableNormalMapIfNeeded(engine::Material& material) {
  // The two importers' names are both tried, and a material is touched only under a name its
  // shader has. The material is shared, so every instance of the model loses the map.
  for (int normalMap : {kBumpMap, kNormalTexture}) {
    if (material.HasProperty(normalMap)) material.SetTexture(normalMap, nullptr);
  }
}

bool AvatarSkinService::GammaToLinearIfNeeded(engine::Material& material) {
  if (!material.shader()) return false;
  // A reference into the present shader, which may be gone once the material is switched. Both
  // branches return right after the switch and do not read it again.
  const std::string& shader = material.shader()->name();
  if (shader == engine::GltfShaders::kLit && IsEtc1(MainTexture(material))) {
    SwitchToGammaShader(material, IsSpecular(material) ? kSimpleLitSpecular : kSimpleLit);
    return true;
  }
  if (shader == engine::GltfShaders::kUnlit && IsEtc1(MainTexture(material))) {
    SwitchToGammaShader(material, kSimpleUnlit);
    return true;
  }
  // Neither lit nor unlit rule applied; a toon material is handled there, and for the rest the
  // false result tells the caller to re-bind.
  return GammaToLinearMtoon10IfNeeded(material);
}

bool AvatarSkinService::GammaToLinearMtoon10IfNeeded(engine::Material& material) {
  // From here on the result is true even if no texture qualifies, because the re-bind on the next
  // line is already the caller's whole remaining work.
  if (!material.shader() || material.shader()->name() != engine::VrmShaders::kToon) return false;
  // Comes before the keywords and floats, so that these are set on the shader the material ends up
  // with.
  Rebind(material);
  if (IsEtc1(MainTexture(material))) {
    material.EnableKeyword(kGammaMain);
    material.SetFloat(kGammaMain, 1);
  }
  for (int shade : {kShadeTexture, kShadeTex}) {
    if (material.HasProperty(shade) && IsEtc1(material.GetTexture(shade))) {
      material.EnableKeyword(kGammaShade);
      material.SetFloat(kGammaShade, 1);
    }
  }
  // The flag reads 0 until it is set, so a cutoff of 0.3 becomes 0.29 on the first pass and stays
  // 0.29 on later ones. It lives on the material: a model that is unloaded and imported again
  // starts afresh.
  if (material.GetFloat(kCutoffStepTaken) == 0) {
    material.SetFloat(kCutoff, material.GetFloat(kCutoff) - 0.01f);
    material.SetFloat(kCutoffStepTaken, 1);
  }
  if (material.HasProperty(kMatcapTex) && IsEtc1(material.GetTexture(kMatcapTex))) {
    material.EnableKeyword(kGammaMat);
    material.SetFloat(kGammaMat, 1);
  }
  return true;
}

void AvatarSkinService::Validate(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  for (const auto& material : materials) {
    // Non-toon materials are passed as well; the call leaves them as they are.
    if (material) engine::VrmShaders::ValidateToon(*material);
  }
}

/* CATALOG */

std::string AvatarSkinService::GetCatalogURL(std::string_view urlPrefix, std::string_view envString,
                                             std::string_view buildTarget) {
  // No slash is added after the prefix, so it has to end in one. An empty prefix gives a relative
  // path beginning with "avatar/".
  std::string url(urlPrefix);
  url.append("avatar/vandu-aas/").append(envString).append("/").append(buildTarget).append("/catalog_v0.0.1.json");
  return url;
}

bool AvatarSkinService::IsValidAddress(std::string_view path) {
  // Answers for the catalogs loaded so far. The same key can become valid after
  // TryAddContentCatalog, which is why a load may ask twice.
  return engine::AssetRegistry::Instance().HasKey(path);
}

engine::Task<bool> AvatarSkinService::TryAddContentCatalog() {
  const auto environment = domains_->Domain().Environment();
  const std::string url =
      GetCatalogURL(constants_->RemoteUrlPrefix(), AppEnvironmentExtension::ToEnvString(environment), kBuildTarget);
  auto probing = NetworkServiceDownloads::DownloadJsonAsync(url);
  std::optional<std::string> text = co_await probing;
  // The text itself is not used, just whether it came; LoadCatalogAsync fetches the catalog again,
  // so a successful call costs two requests.
  if (!text) co_return false;
  try {
    auto loading = engine::AssetRegistry::Instance().LoadCatalogAsync(url);
    co_await loading;
  } catch (const engine::OperationCanceledException&) {
    // Cancellation goes on to the caller and is not logged as a catalog that failed to load.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("the avatar catalog {} did not load: {}", url, e.what());
  }
  co_return true;
}

/* AVATAR INFORMATION */

void AvatarSkinService::SetAvatarInfo(const std::string& address, AvatarInfo avatarInfo) {
  // A later registration replaces the earlier one, and the next load without a stated quality
  // follows it.
  avatarInfoDic_.insert_or_assign(address, std::move(avatarInfo));
}

/* LOADING */

engine::Task<std::optional<PlayerSkin>> AvatarSkinService::LoadSkinAsync(std::string address,
                                                                           AvatarQuality avatarQuality,
                                                                           engine::CancellationToken ct,
                                                                           std::shared_ptr<const AvatarInfo> avatarInfo) {
  AvatarQuality quality = avatarQuality;
  // A stated quality is final. For None, the registered information is asked first and the passed
  // one second: registered "v1/high" with passed "v1/low" gives High.
  if (quality == AvatarQuality::None) {
    if (auto found = avatarInfoDic_.find(address); found != avatarInfoDic_.end()) {
      quality = AvatarSettings::GetQuality(found->second.quality);
    }
    if (quality == AvatarQuality::None && avatarInfo) quality = AvatarSettings::GetQuality(avatarInfo->quality);
  }
  // The lookup gets a copy of the address, because the original is still needed for the load
  // below, where it is moved on.
  auto finding = GetSkinModelPathAsync(address, ct);
  std::string path = co_await finding;
  auto loading = LoadByAddressablesAsync(std::move(path), std::move(address), std::move(avatarInfo), quality, ct);
  co_return co_await loading;
}

engine::Task<std::string> AvatarSkinService::GetSkinModelPathAsync(std::string address, engine::CancellationToken ct) {
  std::string customId;
  try {
    const auto data = PlayerAvatarAddress::GetAvatarAddressData(address);
    // Set before the master data is awaited, so that a failed download still leaves the custom id
    // to fall back to. If the address itself cannot be parsed, the id stays empty and so does the
    // result.
    customId = data.customId.value_or("");
    auto loading = masterData_->LoadMasterDataByAddressAsync(address, ct);
    std::shared_ptr<AvatarMasterData> master = co_await loading;
    if (ct.IsCancellationRequested()) co_return std::string();
    if (master) {
      // A collection without this id falls through to the custom id, which may itself be a full
      // model key such as "avatar/common/skin/avatar-sample_vrm1".
      if (const SkinData* skin = master->GetSkinData(customId)) co_return skin->file_path;
    }
  } catch (const engine::OperationCanceledException&) {
    // A cancelled lookup ends as an empty key and not as an exception, unlike a cancellation
    // during the later stages of a load.
    co_return std::string();
  } catch (const std::exception& e) {
    // An address can be of any length, so at most 200 characters of it go into the log.
    engine::Debug::LogWarning("no master data for skin '{}': {}", address.substr(0, 200), e.what());
  }
  co_return customId;
}

engine::Task<std::optional<PlayerSkin>> AvatarSkinService::LoadByAddressablesAsync(
    std::string path, std::string address, std::shared_ptr<const AvatarInfo> avatarInfo, AvatarQuality avatarQuality,
    engine::CancellationToken ct) {
  std::string key = path;
  // The suffix is added before the path check, so the key that is checked is the one that is
  // loaded. Upload status is read from the passed information alone: without it, a Low request
  // loads the plain model.
  if (avatarQuality == AvatarQuality::Low && avatarInfo && avatarInfo->IsUploadAvatar()) key += kLowSuffix;
  // Keys come from master files and peers' records; only plain content paths are asked for.
  if (!AvatarContentPath::IsSafePath(key)) {
    // An empty key gets no warning, since a cancelled lookup produces one in the ordinary course.
    if (!key.empty()) engine::Debug::LogWarning("skin '{}': refused model key", address.substr(0, 200));
    co_return std::nullopt;
  }
  if (!IsValidAddress(key)) {
    // The model may have been added to the content server after start-up.
    auto adding = TryAddContentCatalog();
    const bool added = co_await adding;
    // The second check is needed because a catalog that downloads but fails to load also counts as
    // added.
    if (!added || !IsValidAddress(key)) co_return std::nullopt;
  }
  // An import failure or a cancellation here leaves as an exception; an empty result is kept for
  // keys that have no model.
  auto making = models_->InstantiateAsync(key, ct);
  AvatarModelStore::Instance made = co_await making;
  // Turned off before it is handed over, so it is not shown until the caller has placed and
  // activated it.
  made.root->SetActive(false);
  PlayerSkin skin;
  skin.SkinObject = engine::Ref<engine::SceneObject>(made.root);
  // Without VRM data the skin comes back with no bone map, so users of Avatar have to allow for
  // null.
  if (made.vrm) skin.Avatar = made.vrm->boneMap();
  skin.Address = std::move(address);
  co_return skin;
}

void AvatarSkinService::ReleaseSkin(const PlayerSkin& skin) {
  // Goes through the store, which unloads a model once its last instance is back. The caller's
  // PlayerSkin is not cleared and must not be used afterwards.
  models_->ReleaseInstance(skin.SkinObject.Get());
}

}  // namespace hv
