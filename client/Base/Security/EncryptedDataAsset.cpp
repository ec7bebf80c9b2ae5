/*
 * Turns an encrypted JSON payload into a typed object graph and links engine objects into it by
 * id. Parse decrypts through CryptoService, compares the type the payload names with the asset's
 * own, builds the root with the allow-listed reader and hands it to ApplyObject. The objects table
 * is the shared state: AddObject and RemoveObject count its rows, and ApplyObject adds the links
 * it finds and drops rows left at zero. Engine objects must therefore be in the table before Parse
 * runs.
 */
#include "Base/Security/EncryptedDataAsset.h"

#include "Base/Security/CryptoService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Base64.h"

#include <map>

namespace hv {

const EncryptedDataType* EncryptedDataAsset::GetSerializeType() const {
  return EncryptedDataTypes::Find(typeName + "," + assembly);
}

std::shared_ptr<void> EncryptedDataAsset::Parse() {
  const EncryptedDataType* type = GetSerializeType();
  const engine::Bytes plain = ServiceLocator::Get<CryptoService>()->DecryptHybridCipher(data, "", std::nullopt);
  // The type is looked up before decryption because this path needs it to build the default root.
  if (plain.empty()) return type ? type->makeDefault() : nullptr;
  if (type == nullptr) return nullptr;

  std::shared_ptr<void> root;
  try {
    const nlohmann::json doc = nlohmann::json::parse(plain.begin(), plain.end());
    std::string named = doc.at("type").get<std::string>();
    // The binder runs before the allow-list lookup, so a name it returns is checked like any
    // other.
    if (binder) named = binder->BindToType(named);
    // The payload may only name the asset's own root type, and only an allowed one.
    const EncryptedDataType* payloadType = EncryptedDataTypes::Find(named);
    if (payloadType == nullptr || payloadType->type != type->type) {
      engine::Debug::LogWarning("Encrypted asset refused: its payload names type {}, which it may not build", named);
      return nullptr;
    }
    root = payloadType->read(doc.at("value"));
  } catch (const std::exception&) {
    return nullptr;
  }
  // Stands outside the try block so that the exception for duplicate ids reaches the caller
  // instead of becoming null.
  ApplyObject(*type, root.get());
  return root;
}

void EncryptedDataAsset::ApplyObject(const EncryptedDataType& type, void* root) {
  std::vector<EncryptedObjectReference> table;
  std::map<std::string, std::size_t> byGuid;
  for (const auto& entry : objects) {
    // Maps the id to the index the row is about to get. The work is done on a copy, so a duplicate
    // throws with objects still unchanged.
    if (!byGuid.emplace(entry.guid, table.size()).second) {
      throw engine::ArgumentException("An entry with the same id is already in the object table");
    }
    table.push_back(entry);
  }
  EncryptedObjectWalker walker([&](EncryptedObjectBase& placeholder) {
    const auto it = byGuid.find(placeholder.guid);
    // A placeholder whose id has no row keeps the obj it had.
    if (it == byGuid.end()) return;
    EncryptedObjectReference& entry = table[it->second];
    placeholder.obj = entry.obj;
    // Counts placeholders, not distinct ids: two tiles linking "t1" raise its row from 0 to 2.
    entry.AddReferenceCount(1);
  });
  type.walk(root, walker);

  objects.clear();
  for (auto& entry : table) {
    if (entry.ReferenceCount() > 0) objects.push_back(std::move(entry));
  }
}

void EncryptedDataAsset::AddObject(const std::string& guid, std::shared_ptr<engine::EngineObject> obj) {
  for (auto& entry : objects) {
    // For a known id only the count rises; the object passed in is ignored and the first one
    // stays.
    if (entry.guid == guid) {
      entry.AddReferenceCount(1);
      return;
    }
  }
  objects.push_back(EncryptedObjectReference{guid, std::move(obj), 1});
}

void EncryptedDataAsset::RemoveObject(const std::string& guid) {
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (it->guid != guid) continue;
    it->AddReferenceCount(-1);
    if (it->ReferenceCount() <= 0) objects.erase(it);
    // Leaves at once, as erase has made the iterator invalid.
    return;
  }
}

void EncryptedDataAsset::RegisterLoader(engine::AssetRegistry& registry) {
  registry.RegisterLoader<EncryptedDataAsset>(
      "encrypted-data", [](const engine::Bytes& bytes, const engine::AssetEntry& entry) {
        try {
          const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end());
          auto asset = std::make_shared<EncryptedDataAsset>();
          asset->typeName = doc.at("typeName").get<std::string>();
          asset->assembly = doc.at("assembly").get<std::string>();
          asset->data = engine::Base64::Decode(doc.at("data").get<std::string>());
          // The "objects" list may be absent, and a row without a count starts at 0.
          for (const auto& row : doc.value("objects", nlohmann::json::array())) {
            asset->objects.push_back(EncryptedObjectReference{row.at("guid").get<std::string>(), nullptr,
                                                              row.value("referenceCount", 0)});
          }
          return asset;
        } catch (const nlohmann::json::exception&) {
          throw engine::FormatException("Encrypted asset " + entry.address + " is malformed");
        }
      });
}

}  // namespace hv
