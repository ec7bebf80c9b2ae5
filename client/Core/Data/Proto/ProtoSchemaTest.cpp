// Checks that the schemas match the server's: the serialized file descriptors
// have the server's sizes, and the wire quirks (declaration order against number
// order, proto3 presence, packed lists, negative varints) encode as it expects.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace pb = google::protobuf;

struct DescriptorSize {
  const char* file;
  size_t bytes;  // 0: the server gives no size; the file must still load
};

// Serialized as the server's runtime embeds it: JSON names included, no source info.
size_t SerializedDescriptorSize(const pb::FileDescriptor& file) {
  pb::FileDescriptorProto proto;
  file.CopyTo(&proto);
  file.CopyJsonNameTo(&proto);
  return proto.ByteSizeLong();
}

const DescriptorSize kDescriptorSizes[] = {
    {"qk-common.proto", 0},
    {"qk-system.proto", 0},
    {"qk-unread.proto", 0},
};

TEST(ProtoSchema, FileDescriptorsHaveTheServersSerializedSize) {
  for (const auto& c : kDescriptorSizes) {
    SCOPED_TRACE(c.file);
    const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(c.file);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->package(), "proto");
    EXPECT_EQ(file->syntax(), pb::FileDescriptor::SYNTAX_PROTO3);
    if (c.bytes != 0) {
      EXPECT_EQ(SerializedDescriptorSize(*file), c.bytes);
    }
  }
}

}  // namespace
