#pragma once
// SetupModel: the "Setup" scene's shared steps: the client-state repositories, the
// remote avatar-skin catalog and the way on to "Title".
//
//   hv::SetupModel::Init(avatars, fieldItems, voiceChat);   // made in that order, after the user
//   co_await hv::SetupModel::LoadAvatarCatalog(constants, domains);   // nothing without server domains
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Server/DomainService.h"
#include "View/Scenes/SceneService.h"

#include "engine/Async/Task.h"

#include <string>

namespace hv {

class IAvatarRepository;
class IFieldItemRepository;
class IVoiceChat;

class SetupModel {
 public:
  SetupModel() = delete;

  // User, avatar and field-item repositories, then the voice model.
  static void Init(DeferredAppService<IAvatarRepository> avatars, DeferredAppService<IFieldItemRepository> fieldItems,
                   DeferredAppService<IVoiceChat> voiceChat);
  static engine::Task<void> LoadAvatarCatalog(Avatar::Constants* constants, DomainService* domains);
  // The catalog address for the current environment ("" while no domains are known).
  static std::string AvatarCatalogUrl(Avatar::Constants& constants, DomainService& domains);
  // Replaces the scene by "Title", not awaited.
  static void LoadTitle(SceneService& scenes);
};

// The avatar-skin catalog address: prefix "avatar/vandu-aas/" env "/" target "/catalog_v0.0.1.json".
std::string GetAvatarCatalogUrl(const std::string& prefix, const std::string& envString, const std::string& buildTarget);

}  // namespace hv
