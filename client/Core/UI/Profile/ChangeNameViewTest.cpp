/*
 * Sets names around the length limit in a field, calls the view's edit handler and compares what
 * two listeners recorded with the expected calls.
 */
#include "Core/UI/Profile/ChangeNameView.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

TEST(ChangeNameViewTest, OnlyNamesOfOneToSixteenUtf16UnitsReachEveryListenerAsTyped) {
  engine::testing::TestLoop loop;
  auto* o = engine::SceneObject::Create("NameField");
  auto* field = o->AddComponent<engine::InputField>();  // no limit of its own: the view decides
  auto* view = o->AddComponent<ChangeNameView>();
  view->SetNamingField(field);
  std::vector<std::string> calls;
  // The prefixes tell the two listeners apart, so the comparison checks their order as well as the
  // name.
  view->onEditedNameListener.AddListener([&](const std::string& name) { calls.push_back("1:" + name); });
  view->onEditedNameListener.AddListener([&](const std::string& name) { calls.push_back("2:" + name); });

  // Four UTF-8 bytes but two UTF-16 units: fourteen letters and the pair make 16 units and pass,
  // fifteen make 17 and fail, though that is only 16 code points.
  const std::string pair = "\xF0\x9F\x98\x80";  // outside the basic plane: two units
  struct Case {
    const char* what;
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"sixteen units", std::string(16, 'a'), true},
      {"seventeen units", std::string(17, 'a'), false},
      {"empty", "", false},
      {"only spaces, untrimmed", "   ", true},
      {"fourteen and a pair", std::string(14, 'a') + pair, true},
      {"fifteen and a pair", std::string(15, 'a') + pair, false},
      {"padded, untrimmed", " Mika ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The listeners stay registered across the cases, so the record is emptied before each one.
    calls.clear();
    field->SetText(c.name);
    view->OnEdited();
    const std::vector<std::string> expected =
        c.accepted ? std::vector<std::string>{"1:" + c.name, "2:" + c.name} : std::vector<std::string>();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(field->text(), c.name);  // a refused name stays in the field
  }
  view->Init("Hana");
  EXPECT_EQ(field->text(), "Hana");
}

}  // namespace
}  // namespace hv
