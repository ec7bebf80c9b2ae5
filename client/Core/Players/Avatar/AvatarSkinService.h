#pragma once
// AvatarSkinService: turns a skin's avatar address into an inactive VRM skin object
// ready to be worn. The model key comes from the collection's master data (falling
// back to the address's custom id), an unknown key makes the service fetch the avatar
// content catalog again, and a low-quality request for an uploaded avatar loads the
// key's "_low" variant. It also keeps the avatar information registered per skin
// address and re-binds the shaders of a worn skin's materials.
//
//   auto* skins = hv::ServiceLocator::Get<hv::AvatarSkinService>();
//   auto loading = skins->LoadSkinAsync(address, hv::AvatarQuality::High, ct, nullptr);
//   std::optional<hv::PlayerSkin> skin = co_await loading;      // none: no such model
//   ...parent and activate skin->SkinObject, then:
//   hv::AvatarSkinService::ReAcceptShader(&pivot->transform());
//   skins->ReleaseSkin(*skin);
//
// A skin belongs to its caller, who releases it with ReleaseSkin. A model that does not
// import is an error for that skin (engine::FormatException with the importer's
// reason); callers show their default skin. Unsafe ids and model keys (dot segments,
// escapes) are refused before they reach a URL or the catalog. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/AvatarSettings.h"
#include "Core/Records/Avatar/PlayerSkin.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Material.h"
#include "engine/Scene/Transform.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AvatarSkinService : public Service<AvatarSkinService> {
 public:
  using Dependencies = engine::Deps<AppService<DomainService>, AppService<AvatarMasterDataService>,
                                    AppService<AvatarModelStore>, AppService<Avatar::Constants>>;
  AvatarSkinService(DomainService* domains, AvatarMasterDataService* masterData, AvatarModelStore* models,
                    Avatar::Constants* constants)
      : domains_(domains), masterData_(masterData), models_(models), constants_(constants) {}

  // The app's own avatar shaders the gamma rules switch to.
  static constexpr const char* kSimpleLit = "Halvern/Avatar/Lit";
  static constexpr const char* kSimpleLitSpecular = "Halvern/Avatar/LitSpecular";
  static constexpr const char* kSimpleUnlit = "Halvern/Avatar/Unlit";
  static constexpr std::string_view kLowSuffix = "_low";
  static constexpr std::string_view kBuildTarget = "Android";

  engine::Task<std::optional<PlayerSkin>> LoadSkinAsync(std::string address, AvatarQuality avatarQuality,
                                                        engine::CancellationToken ct,
                                                        std::shared_ptr<const AvatarInfo> avatarInfo);
  // The model key of the skin; the custom id when the master data has no entry for it
  // (or cannot be had); empty when ct was cancelled meanwhile.
  engine::Task<std::string> GetSkinModelPathAsync(std::string address, engine::CancellationToken ct);
  engine::Task<std::optional<PlayerSkin>> LoadByAddressablesAsync(std::string path, std::string address,
                                                                  std::shared_ptr<const AvatarInfo> avatarInfo,
                                                                  AvatarQuality avatarQuality,
                                                                  engine::CancellationToken ct);
  static bool IsValidAddress(std::string_view path);
  // Downloads the catalog to see that it can be had, then adds it to the asset
  // catalog. False when it cannot be downloaded; a catalog that fails to load still
  // counts as added.
  engine::Task<bool> TryAddContentCatalog();
  // Resource storage prefix + "avatar/vandu-aas/" + env + "/" + target + "/catalog_v0.0.1.json".
  static std::string GetCatalogURL(std::string_view urlPrefix, std::string_view envString,
                                   std::string_view buildTarget);

  void SetAvatarInfo(const std::string& address, AvatarInfo avatarInfo);
  const std::map<std::string, AvatarInfo, std::less<>>& AvatarInfoDic() const { return avatarInfoDic_; }

  // Gives a loaded skin back: its object is destroyed and its model may go.
  void ReleaseSkin(const PlayerSkin& skin);

  // Re-binds the shaders of every material under parent (shared materials: every
  // instance of the model sees it). Safe to repeat: the toon cutoff step is taken once
  // per material, not at every re-bind.
  static void ReAcceptShader(engine::Transform* parent);
  static void DisableNormalMapIfNeeded(engine::Material& material);
  static bool GammaToLinearIfNeeded(engine::Material& material);
  static bool GammaToLinearMtoon10IfNeeded(engine::Material& material);
  static void Validate(const std::vector<std::shared_ptr<engine::Material>>& materials);

 private:
  DomainService* domains_;
  AvatarMasterDataService* masterData_;
  AvatarModelStore* models_;
  Avatar::Constants* constants_;
  std::map<std::string, AvatarInfo, std::less<>> avatarInfoDic_;
};

}  // namespace hv
