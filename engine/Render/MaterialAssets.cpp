/*
 * Turns the text of a JSON material file into a Material. Parse checks the document, looks the
 * shader up by name, then copies numbers and colours in through two helpers whose FormatException
 * messages name the material. RegisterLoaders ties Parse to the "material" type in an asset
 * registry, so that a loaded entry's address becomes the material's name.
 */
#include "engine/Render/MaterialAssets.h"

#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace {

float ToFloat(const nlohmann::json& value, const std::string& what) {
  if (!value.is_number()) throw FormatException(what + ": not a number");
  const double d = value.get<double>();
  // The range test comes before the cast because converting a double beyond float's range is
  // undefined: 1e39 is a finite double, yet above float's maximum of about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    throw FormatException(what + ": out of range");
  }
  return static_cast<float>(d);
}

// An absent key gives null, which makes the section optional; a key with any other type of value,
// JSON null included, throws.
const nlohmann::json* Member(const nlohmann::json& doc, const char* key, const std::string& name) {
  auto it = doc.find(key);
  if (it == doc.end()) return nullptr;
  if (!it->is_object()) throw FormatException("material '" + name + "': \"" + key + "\" is not an object");
  return &*it;
}

}  // namespace

std::shared_ptr<Material> MaterialAssets::Parse(std::string_view json, std::string name) {
  // With exceptions off, a syntax error gives a discarded value, so bad text ends in a
  // FormatException too.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw FormatException("material '" + name + "': not a JSON object");
  std::shared_ptr<Shader> shader;
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (!it->is_string()) throw FormatException("material '" + name + "': \"shader\" is not a text");
    shader = Shader::Find(it->get<std::string>());
  }
  auto material = std::make_shared<Material>(std::move(shader));
  if (const auto* floats = Member(doc, "floats", name)) {
    for (const auto& [key, value] : floats->items()) {
      material->SetFloat(key, ToFloat(value, "material '" + name + "' " + key));
    }
  }
  if (const auto* colors = Member(doc, "colors", name)) {
    for (const auto& [key, value] : colors->items()) {
      const std::string what = "material '" + name + "' " + key;
      if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        throw FormatException(what + ": a colour is three or four numbers");
      }
      Color c(ToFloat(value[0], what), ToFloat(value[1], what), ToFloat(value[2], what),
              value.size() == 4 ? ToFloat(value[3], what) : 1.f);
      material->SetColor(key, c);
    }
  }
  // Moved last, since the messages above still read name.
  material->SetName(std::move(name));
  return material;
}

void MaterialAssets::RegisterLoaders(AssetRegistry& registry) {
  registry.RegisterLoader<Material>(kMaterialType, [](const Bytes& data, const AssetEntry& entry) {
    return Parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), entry.address);
  });
}

}  // namespace engine
