/*
 * Parses a JSON asset list into entries, looks them up by address, and turns an entry's file into
 * a path or URL. Parse validates each item and stores it through Add, which keeps the entry list
 * and the address index in step. ResolveFile works from the catalog's own location, and Parse
 * already runs it for remote catalogs so that a forbidden entry fails the whole catalog.
 */
#include "engine/Assets/AssetCatalog.h"

#include "engine/Assets/ContentFetcher.h"
#include "engine/Core/Exception.h"
#include "engine/Text/Uri.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <utility>

namespace engine {
namespace {

using nlohmann::json;

// The location goes into the error's data as well as its message, so a handler can read it without
// taking the text apart.
[[noreturn]] void Malformed(const std::string& location, const std::string& why) {
  FormatException error("Malformed asset catalog " + location + ": " + why);
  error.Data().Add("Location", location);
  throw error;
}

std::string RequiredText(const json& item, const char* key, const std::string& location, size_t index) {
  auto it = item.find(key);
  if (it == item.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    Malformed(location, "asset " + std::to_string(index) + " needs a non-empty text \"" + key + "\"");
  }
  return it->get<std::string>();
}

std::string OptionalText(const json& item, const char* key, const std::string& location, size_t index) {
  auto it = item.find(key);
  if (it == item.end()) return {};
  if (!it->is_string()) Malformed(location, "asset " + std::to_string(index) + ": \"" + key + "\" must be a text");
  return it->get<std::string>();
}

}  // namespace

AssetCatalog::AssetCatalog(std::string id, std::string location) : id_(std::move(id)), location_(std::move(location)) {}

std::string AssetCatalog::SchemeOf(std::string_view location) {
  // RFC 3986 scheme; one letter before ':' would be a drive, not a scheme.
  size_t i = 0;
  // The cast matters: the cctype functions are undefined for negative char values, which UTF-8
  // bytes can be.
  if (location.empty() || !std::isalpha(static_cast<unsigned char>(location[0]))) return {};
  while (i < location.size()) {
    const unsigned char c = static_cast<unsigned char>(location[i]);
    if (c == ':') break;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    ++i;
  }
  if (i >= location.size() || i < 2) return {};
  std::string scheme(location.substr(0, i));
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

bool AssetCatalog::IsLocal(std::string_view location) {
  const std::string scheme = SchemeOf(location);
  return scheme.empty() || scheme == "file";
}

const AssetEntry* AssetCatalog::Find(std::string_view address) const {
  auto it = index_.find(address);
  // The pointer goes into entries_, so a later Add may leave it dangling when the vector grows.
  return it == index_.end() ? nullptr : &entries_[it->second];
}

void AssetCatalog::Add(AssetEntry entry) {
  if (entry.address.empty()) throw ArgumentException("An asset needs an address.");
  if (index_.count(entry.address))
    throw ArgumentException("Address '" + entry.address + "' is already in catalog '" + id_ + "'.");
  if (entry.type == "scene" && entry.scene.empty()) entry.scene = entry.address;
  // The size before the push is the index the entry will get. The address is copied here, before
  // the entry is moved away.
  index_.emplace(entry.address, entries_.size());
  entries_.push_back(std::move(entry));
}

std::string AssetCatalog::ResolveFile(const AssetEntry& entry) const {
  if (entry.file.empty()) return {};
  const bool fileHasScheme = !SchemeOf(entry.file).empty();
  std::string resolved;
  if (IsLocal(location_)) {
    // A local catalog may name content anywhere, so an entry with its own scheme is passed through
    // unchanged.
    if (fileHasScheme) return entry.file;
    std::filesystem::path base =
        location_.empty() ? std::filesystem::path() : LocalFileFetcher::LocalPathOf(location_).parent_path();
    // Normalising works on the text alone, without touching the disk: "/opt/hv/content" with
    // "../a/./b.json" gives "/opt/hv/a/b.json".
    resolved = (base / entry.file).lexically_normal().string();
    return resolved;
  }
  resolved = fileHasScheme ? entry.file : Uri::Resolve(location_, entry.file);
  // The check looks at the resolved result, so it covers an entry that is a file: URL itself as
  // well as one that resolves to something local.
  if (IsLocal(resolved)) {
    throw FormatException("Asset '" + entry.address + "' of remote catalog " + location_ + " points at a local file.");
  }
  return resolved;
}

AssetCatalog AssetCatalog::Parse(std::string_view jsonText, std::string location) {
  json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) Malformed(location, "not JSON");
  if (!doc.is_object()) Malformed(location, "the document must be an object");
  // A missing version is accepted. 1.0 is refused, because JSON parses it as a floating-point
  // number and not an integer.
  if (auto v = doc.find("version"); v != doc.end() && !(v->is_number_integer() && v->get<int64_t>() == 1)) {
    Malformed(location, "unsupported \"version\" (expected 1)");
  }
  // Falling back to the location keeps unnamed catalogs from different places apart.
  std::string id = location;
  if (auto v = doc.find("id"); v != doc.end()) {
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
      Malformed(location, "\"id\" must be a non-empty text");
    id = v->get<std::string>();
  }
  auto assets = doc.find("assets");
  if (assets == doc.end() || !assets->is_array()) Malformed(location, "\"assets\" must be an array");

  AssetCatalog catalog(std::move(id), location);
  const bool remote = !IsLocal(location);
  for (size_t i = 0; i < assets->size(); ++i) {
    const json& item = (*assets)[i];
    if (!item.is_object()) Malformed(location, "asset " + std::to_string(i) + " must be an object");
    AssetEntry entry;
    entry.address = RequiredText(item, "address", location, i);
    entry.type = RequiredText(item, "type", location, i);
    if (entry.type == "template") {
      Malformed(location, "asset '" + entry.address + "': templates are registered in code, not in catalogs");
    }
    // A scene may leave its name out, and Add then uses the address. Every other type has to name
    // a file.
    if (entry.type == "scene") {
      entry.scene = OptionalText(item, "scene", location, i);
    } else {
      entry.file = RequiredText(item, "file", location, i);
    }
    if (auto deps = item.find("dependencies"); deps != item.end()) {
      if (!deps->is_array()) Malformed(location, "asset '" + entry.address + "': \"dependencies\" must be an array");
      for (const auto& d : *deps) {
        if (!d.is_string() || d.get_ref<const std::string&>().empty()) {
          Malformed(location, "asset '" + entry.address + "': each dependency must be a non-empty text");
        }
        entry.dependencies.push_back(d.get<std::string>());
      }
    }
    if (auto border = item.find("border"); border != item.end()) {
      // Four sizes in pixels; a picture smaller than its borders is refused when it loads.
      if (!border->is_array() || border->size() != 4) {
        Malformed(location, "asset '" + entry.address + "': \"border\" must be four numbers");
      }
      for (size_t k = 0; k < 4; ++k) {
        const json& v = (*border)[k];
        // Anything that is not a number becomes -1, so it fails the same range check as a negative
        // size.
        const double d = v.is_number() ? v.get<double>() : -1;
        if (!(d >= 0 && d <= 65536)) {
          Malformed(location, "asset '" + entry.address + "': each border must be a number of 0 to 65536 pixels");
        }
        entry.border[k] = static_cast<float>(d);
      }
    }
    // Tested here although Add tests it too, so that the caller gets a FormatException naming the
    // location and not Add's ArgumentException.
    if (catalog.Find(entry.address)) Malformed(location, "address '" + entry.address + "' appears twice");
    const std::string address = entry.address;
    catalog.Add(std::move(entry));
    if (remote) {
      try {
        (void)catalog.ResolveFile(catalog.entries_.back());
      } catch (const std::exception& e) {
        Malformed(location, e.what());
      }
    }
  }
  return catalog;
}

}  // namespace engine
