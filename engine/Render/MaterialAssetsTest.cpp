/*
 * Checks MaterialAssets::Parse on literal JSON, without going through a registry: one test reads
 * values back from good documents, the other feeds it documents that must each end in a
 * FormatException.
 */
#include "engine/Render/MaterialAssets.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

TEST(MaterialAssetsTest, ReadsShaderNumbersAndColours) {
  engine::testing::TestLoop loop;
  // Registered before parsing, because Parse looks the shader up by name at that moment and keeps
  // the result.
  auto shader = engine::Shader::Register("Test/Sky", {{"_Exposure", engine::ShaderPropertyType::Float, {}}});
  auto material = engine::MaterialAssets::Parse(
      R"({"shader":"Test/Sky","floats":{"_Exposure":1.5},"colors":{"_Tint":[1,0.5,0.25],"_Ground":[0,0,0,0.5]}})",
      "sky");
  EXPECT_EQ(material->shader(), shader);
  EXPECT_EQ(material->name(), "sky");
  EXPECT_FLOAT_EQ(material->GetFloat("_Exposure"), 1.5f);
  EXPECT_EQ(material->GetColor("_Tint"), engine::Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(material->GetColor("_Ground").a, 0.5f);
  // A shader this build does not have: the values still read back.
  EXPECT_EQ(engine::MaterialAssets::Parse(R"({"shader":"Nowhere","floats":{"_X":2}})", "m")->GetFloat("_X"), 2.f);
}

TEST(MaterialAssetsTest, MalformedFilesAreFormatErrors) {
  engine::testing::TestLoop loop;
  // The cases fail at different checks: "[]" parses but is no object, 1e39 fits a double but not a
  // float, and [1,1] is one number short of a colour.
  for (const char* text : {"", "[]", R"({"shader":7})", R"({"floats":[1]})", R"({"floats":{"_X":"1"}})",
                           R"({"floats":{"_X":1e39}})", R"({"colors":{"_C":[1,1]}})", R"({"colors":{"_C":[1,1,"1"]}})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(engine::MaterialAssets::Parse(text, "m"), engine::FormatException);
  }
}

}  // namespace
