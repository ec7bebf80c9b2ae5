#pragma once
// AssetCatalog: one list of assets by address, in our own JSON format, with the
// place it came from so that each entry's file resolves against it.
//
//   {
//     "version": 1,
//     "id": "app",                                   // optional, default: the location
//     "assets": [
//       { "address": "Dialog/DialogMaster", "type": "json", "file": "Dialog/DialogMaster.json" },
//       { "address": "Audio/AudioMaster", "type": "json", "file": "Audio/AudioMaster.json",
//         "dependencies": ["Audio/BGM/bgm_01.wav"] },
//       { "address": "Title", "type": "scene", "scene": "Title" }   // "scene" defaults to the address
//     ]
//   }
//
//   auto catalog = engine::AssetCatalog::Parse(text, "/opt/hv/content/catalog.json");
//   const engine::AssetEntry* e = catalog.Find("Dialog/DialogMaster");
//   std::string where = catalog.ResolveFile(*e);   // "/opt/hv/content/Dialog/DialogMaster.json"
//
// Files are relative to the catalog's folder (or URL). An entry of a remote catalog
// (http, https, ...) may not point at local files: outside content must not make the
// app read the machine's files. Unknown keys are ignored; anything else malformed is
// a FormatException naming the location. Values; safe to read from any thread.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetEntry {
  std::string address;
  // The loader's type name ("json", "text", "bytes", ...), or "scene" / "template".
  std::string type;
  // Location of the content, relative to the catalog; empty for scenes and code-built assets.
  std::string file;
  // Addresses loaded before this asset and released with it.
  std::vector<std::string> dependencies;
  // For "scene": the scene name registered with SceneManager.
  std::string scene;
  // For "sprite": nine-slice borders in pixels (left, bottom, right, top), all 0 unless
  // the entry gives "border".
  std::array<float, 4> border{};
};

class AssetCatalog {
 public:
  // An empty catalog; `location` is what its files resolve against (may be empty).
  explicit AssetCatalog(std::string id, std::string location = {});

  // Parses the JSON format above. Throws FormatException on malformed text, a
  // missing or mistyped field, a duplicate address, or a remote entry naming a local file.
  static AssetCatalog Parse(std::string_view jsonText, std::string location);

  const std::string& Id() const { return id_; }
  const std::string& Location() const { return location_; }
  const std::vector<AssetEntry>& Entries() const { return entries_; }
  const AssetEntry* Find(std::string_view address) const;

  // Adds an entry; an empty or duplicate address is an ArgumentException.
  void Add(AssetEntry entry);

  // Where the entry's content is: an absolute path for a local catalog, else a URL.
  std::string ResolveFile(const AssetEntry& entry) const;

  // True when `location` is a plain path or a file: URL.
  static bool IsLocal(std::string_view location);
  // The scheme of a URL in lower case ("https"), or "" for a plain path.
  static std::string SchemeOf(std::string_view location);

 private:
  std::string id_;
  std::string location_;
  std::vector<AssetEntry> entries_;
  std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace engine
