#pragma once
// IChatIconSource: where the chat log's rows get their icons: the profile icons of
// users and the address the downloadable icons must come from. The log's presenter
// hands one to the log; rows without one show the built-in icons only. Main thread only.

#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class IChatIconSource {
 public:
  virtual ~IChatIconSource() = default;
  // The user's profile icon (null for none); throws on a failed load.
  virtual engine::Task<std::shared_ptr<engine::Texture2D>> GetProfileIconAsync(int32_t userId) = 0;
  // Whether the texture belongs to the profile cache, which a row must not destroy.
  virtual bool IsCachedIcon(const engine::Texture2D* texture) const = 0;
  // The resource storage that line icons are fetched from; empty until it is known.
  virtual std::string ResourceStorage() const = 0;
};

}  // namespace hv
