#pragma once
// GFSpriteAtlasService: brings up the sprite-atlas service with its default loader at
// start-up and preloads the atlases the first dialogs need, which then stay loaded
// in the atlas service for later requests.
//
//   auto* atlases = hv::ServiceLocator::Get<hv::GFSpriteAtlasService>();
//   co_await atlases->InitializeAsync();      // bootstrap, before the address registry
//   co_await atlases->PreloadAtlasesAsync();  // title
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/Async/Task.h"

#include <string>
#include <vector>

namespace hv {

class GFSpriteAtlasService : public Service<GFSpriteAtlasService> {
 public:
  static constexpr const char* DialogAtlasKey = "Dialog";
  static constexpr const char* LocaleAtlasKey = "Locale";
  static constexpr const char* GameListAtlasKey = "GameList";

  using Dependencies = engine::Deps<AppService<SpriteAtlasService>>;
  explicit GFSpriteAtlasService(SpriteAtlasService* atlases);

  // Leaves an atlas service that is already initialised (its loader and overrides) alone.
  engine::Task<void> InitializeAsync();
  // Loads every key of PreloadAtlasKeys at once; any failed load fails the whole.
  engine::Task<void> PreloadAtlasesAsync();

  // The game-list atlas is loaded on demand.
  std::vector<std::string> PreloadAtlasKeys;

 private:
  SpriteAtlasService* atlases_;
};

}  // namespace hv
