/*
 * Registers a loader that decodes a catalog entry's bytes into a texture and wraps all of it in
 * one sprite, refusing pictures that do not decode or are too small for their borders.
 */
#include "engine/UI/SpriteAssets.h"

#include "engine/Core/Exception.h"
#include "engine/Render/Texture2D.h"

namespace engine {

void SpriteAssets::RegisterLoaders(AssetRegistry& registry) {
  registry.RegisterLoader<Sprite>(kSpriteType, [](const Bytes& data, const AssetEntry& entry) {
    std::shared_ptr<Texture2D> texture = Texture2D::Decode(data);
    if (!texture) throw FormatException("sprite '" + entry.address + "': the file is not a PNG or JPEG picture");
    const size_t slash = entry.file.find_last_of("/\\");
    // The name ends at the first dot after the last slash of either kind: "emote/wave.small.png"
    // gives "wave".
    std::string name = slash == std::string::npos ? entry.file : entry.file.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    const auto& b = entry.border;
    // Opposite borders may meet but not overlap: on a picture 64 wide, 32 + 32 passes and 40 + 32
    // throws.
    if (b[0] + b[2] > whole.width || b[1] + b[3] > whole.height) {
      throw FormatException("sprite '" + entry.address + "': its borders are wider than the picture");
    }
    return std::make_shared<Sprite>(std::move(name), whole, Vector2{0.5f, 0.5f}, 100.f, Vector4{b[0], b[1], b[2], b[3]},
                                    std::move(texture));
  });
}

}  // namespace engine
