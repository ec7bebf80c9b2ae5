#pragma once
// DeepLinkEvent: one app link as the deep-link service publishes it: the command (the
// link's host) and its query parameters. The known commands are DeepLinkCommand and
// DeepLinkKey (Core/Records/Constants/DeepLinkCommand.h).

#include "Core/Records/Constants/DeepLinkCommand.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

// Query parameters of a link: one entry per name, in the order of first occurrence,
// each with all of its values in order. Names compare without regard to ASCII case;
// an entry keeps the spelling of its first occurrence.
class DeepLinkParameters {
 public:
  using Entry = std::pair<std::string, std::vector<std::string>>;

  void Add(std::string name, std::string value);
  // The values of `name` (any case), or none.
  const std::vector<std::string>* Find(std::string_view name) const;
  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

struct DeepLinkEvent {
  std::string Command;
  DeepLinkParameters Parameters;
};

}  // namespace hv
