#pragma once
// EncryptedDataAsset: data shipped with the app in encrypted form: a hybrid-encrypted
// object graph plus the table of engine objects the graph links to by id. Parse
// opens the payload, builds the root only if its type is on EncryptedDataTypes's
// allow-list, and puts the engine objects back into the graph's placeholders.
//
//   std::shared_ptr<StageTable> table = asset.Parse<StageTable>();   // null when refused
//
// Decrypted, the payload is JSON: {"type": "TypeName,Assembly", "value": {...}}, the
// placeholders written as {"guid": "..."}. Loaded by address as type
// "encrypted-data" once RegisterLoader has run (see there for the file). Main thread only.

#include "Base/Security/EncryptedDataTypes.h"
#include "Base/Security/EncryptedObjectReference.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Data/Bytes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Maps the type name a payload carries to the allow-listed name to build it as.
class ISerializationBinder {
 public:
  virtual ~ISerializationBinder() = default;
  virtual std::string BindToType(std::string_view payloadTypeName) = 0;
};

class EncryptedDataAsset {
 public:
  // The root object, or null: a payload that does not decrypt gives a fresh default
  // root, one that does not read (or names a type that is not allowed, or not the
  // root type) gives null. Two table entries with one id are an ArgumentException.
  std::shared_ptr<void> Parse();
  template <class T>
  std::shared_ptr<T> Parse() {
    const EncryptedDataType* type = GetSerializeType();
    if (type == nullptr || type->type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(Parse());
  }

  void AddObject(const std::string& guid, std::shared_ptr<engine::EngineObject> obj);
  void RemoveObject(const std::string& guid);
  void SetSerializationBinder(std::shared_ptr<ISerializationBinder> binder) { this->binder = std::move(binder); }
  // The allow-listed type named by typeName + "," + assembly, or null.
  const EncryptedDataType* GetSerializeType() const;

  // Decodes "encrypted-data" assets: a JSON file
  //   {"typeName": "...", "assembly": "...", "data": "<Base64 payload>",
  //    "objects": [{"guid": "...", "referenceCount": 0}]}
  // whose table rows start without engine objects; the app attaches them with AddObject.
  static void RegisterLoader(engine::AssetRegistry& registry);

  std::string typeName;
  std::string assembly;
  engine::Bytes data;
  std::vector<EncryptedObjectReference> objects;
  std::shared_ptr<ISerializationBinder> binder;

 private:
  void ApplyObject(const EncryptedDataType& type, void* root);
};

}  // namespace hv
