#pragma once
// The messages of the client's schemas (client/Core/Records/Proto), for the targets that
// pick one by the name on the input's first line: every top-level message of every
// schema file the build names in HV_FUZZ_PROTO_FILES, in name order. A name that is
// none of them picks one by its length, so that mutated names still reach them all.

#include "FuzzCheck.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv::fuzz {

inline const std::vector<const google::protobuf::Descriptor*>& Messages() {
  static const auto messages = [] {
    std::vector<const google::protobuf::Descriptor*> all;
    const std::string files = HV_FUZZ_PROTO_FILES;
    std::size_t start = 0;
    while (start < files.size()) {
      std::size_t end = files.find(',', start);
      if (end == std::string::npos) end = files.size();
      const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(files.substr(start, end - start));
      for (int i = 0; file && i < file->message_type_count(); ++i) all.push_back(file->message_type(i));
      start = end + 1;
    }
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->full_name() < b->full_name(); });
    return all;
  }();
  return messages;
}

// The message the name picks ("UserGetResponse" or "proto.UserGetResponse").
inline const google::protobuf::Descriptor* Pick(std::string_view name) {
  const auto& all = Messages();
  HV_FUZZ_CHECK(!all.empty());  // the schemas are linked whole
  for (const auto* d : all) {
    if (d->full_name() == name || d->name() == name) return d;
  }
  return all[name.size() * 7919 % all.size()];
}

inline std::unique_ptr<google::protobuf::Message> New(const google::protobuf::Descriptor* d) {
  return std::unique_ptr<google::protobuf::Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

}  // namespace hv::fuzz
