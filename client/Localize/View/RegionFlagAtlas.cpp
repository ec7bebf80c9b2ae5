/*
 * Builds a sprite atlas from a folder of PNG files, looking up one file per region code and
 * skipping codes whose file cannot be opened or decoded.
 */
#include "Localize/View/RegionFlagAtlas.h"

#include "Localize/View/LocaleCellContent.h"

#include "engine/Render/Texture2D.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace hv {

std::shared_ptr<engine::SpriteAtlas> RegionFlagAtlas::Build(std::string tag, const std::vector<std::string>& codes,
                                                            const std::filesystem::path& folder) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (const std::string& code : codes) {
    std::string file;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char c : code) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream in(folder / (file + ".png"), std::ios::binary);
    if (!in) continue;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = engine::Texture2D::Decode(bytes);
    if (!texture) continue;
    // The sprite covers the whole picture: 16 by 11 pixels give the rectangle 0, 0, 16, 11.
    const engine::Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // Uses the suffix that LocaleCellContent appends when it looks a flag up, so the names match.
    sprites.push_back(std::make_shared<engine::Sprite>(code + LocaleCellContent::FlagSpriteSuffix, rect,
                                                       engine::Vector2{0.5f, 0.5f}, 100.f, engine::Vector4{}, texture));
  }
  return std::make_shared<engine::SpriteAtlas>(std::move(tag), std::move(sprites));
}

}  // namespace hv
