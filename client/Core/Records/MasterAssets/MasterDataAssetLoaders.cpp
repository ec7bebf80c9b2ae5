/*
 * Turns JSON asset files into typed master-data records for the asset registry. One template
 * builds the loader for a type: it views the file's bytes as text, parses them and hands back a
 * shared record. The public function registers one such loader per record type, and has to run
 * before an asset of these types is loaded.
 */
#include "Core/Records/MasterAssets/MasterDataAssetLoaders.h"

#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/Records/MasterAssets/PlatformIconMasterData.h"
#include "Core/Records/MasterAssets/SkinPosingMasterData.h"
#include "Core/Records/MasterAssets/PlayerSettingsMasterData.h"
#include "Core/Records/MasterAssets/RozaraziDataList.h"
#include "Core/Records/MasterAssets/SheepMasterData.h"

#include "engine/Data/RecordJson.h"

#include <string_view>

namespace hv {

namespace {

template <class T>
void RegisterRecordLoader(engine::AssetRegistry& registry, std::string typeName) {
  // A decoding error becomes the registry's FormatException for the address.
  registry.RegisterLoader<T>(std::move(typeName), [](const engine::Bytes& bytes, const engine::AssetEntry&) {
    // The view copies nothing and needs no terminating null; it is only read during this call,
    // while the bytes are alive.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::make_shared<T>(engine::RecordJson::FromJson<T>(text));
  });
}

}  // namespace

// A new record type needs its own line here, pairing the C++ type with the name catalog entries
// use.
void RegisterMasterDataAssetLoaders(engine::AssetRegistry& registry) {
  RegisterRecordLoader<EffectMasterData>(registry, "EffectMasterData");
  RegisterRecordLoader<EmoteEffectMasterData>(registry, "EmoteEffectMasterData");
  RegisterRecordLoader<SheepMasterData>(registry, "SheepMasterData");
  RegisterRecordLoader<PlatformIconMasterData>(registry, "PlatformIconMasterData");
  RegisterRecordLoader<CoinSpriteData>(registry, "CoinSpriteData");
  RegisterRecordLoader<MultiplayerPlayerSettingsMasterData>(registry, "MultiplayerPlayerSettingsMasterData");
  RegisterRecordLoader<InputSettingsMasterData>(registry, "InputSettingsMasterData");
  RegisterRecordLoader<OvraFonts>(registry, "OvraFonts");
  RegisterRecordLoader<RozaraziDataList>(registry, "RozaraziDataList");
  RegisterRecordLoader<SkinPosingMasterData>(registry, "SkinPosingMasterData");
}

}  // namespace hv
