// What the app shows reads as text in both sample languages: the title, the plaza with
// its HUD and every dialog of the dialog master, with the sample language tables the
// development server serves. A key the tables lack is shown as itself, so a label whose
// text looks like a language key is a text missing from the tables.

#include "App/AppShellTestSupport.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/Login.h"
#include "Localize/LocalizationService.h"
#include "View/UI/DialogService.h"
#include "View/UI/IDialog.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

bool LooksLikeKey(const std::string& text) {
  static const std::regex key(R"(K-[A-Z0-9]{4}|[A-Z][A-Z0-9]*(_[A-Z0-9]+)+)");
  return std::regex_match(text, key);
}

// "path: KEY" for every label under `root` (or in every scene) that shows a key.
std::vector<std::string> LabelsShowingKeys(const engine::SceneObject* root = nullptr) {
  std::vector<std::string> found;
  const auto labels = root ? root->GetComponentsInChildren<engine::Label>(true)
                           : engine::SceneManager::Instance().FindObjectsByType<engine::Label>(true);
  for (const engine::Label* label : labels) {
    if (!LooksLikeKey(label->text())) continue;
    std::string path = label->object().name();
    for (auto* t = label->object().transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
    found.push_back(path + ": " + label->text());
  }
  return found;
}

// The texts of the Japanese sample table, each as a pattern in which a parameter
// (${name}, [name]) stands for anything; a text that is only parameters, which would
// match any label, is left out.
std::vector<std::regex> JapaneseTexts() {
  std::vector<std::regex> texts;
  std::ifstream in(std::filesystem::path(HV_SOURCE_ROOT) / "content/lms/ja");
  const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  const std::regex parameter(R"(\\\$\\\{[^}]*\\\}|\\\[[^\]]*\\\])");
  const std::regex plainParameter(R"(\$\{[^}]*\}|\[[^\]]*\]|\s)");
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find(" = ");
    if (line.starts_with("//") || eq == std::string::npos) continue;
    std::string text = line.substr(eq + 3);
    if (std::regex_replace(text, plainParameter, "").empty()) continue;
    for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
    const std::string escaped = std::regex_replace(text, special, "\\$&");
    texts.emplace_back(std::regex_replace(escaped, parameter, ".*"));
  }
  return texts;
}

// "path: text" for every shown caption of a button under `root` that, with the Japanese
// texts installed, still shows an English word no Japanese text has: a caption written
// in code.
std::vector<std::string> CaptionsInEnglish(const std::vector<std::regex>& texts, const engine::SceneObject* root) {
  static const std::regex word(R"([A-Za-z]{3,})");
  std::vector<std::string> found;
  if (root == nullptr) return {"no HUD"};
  for (const engine::Label* label : root->GetComponentsInChildren<engine::Label>(false)) {
    const std::string& text = label->text();
    const auto* parent = label->object().transform().parent();
    const bool caption = label->object().GetComponent<engine::Button>() != nullptr ||
                         (parent != nullptr && parent->object().GetComponent<engine::Button>() != nullptr);
    if (!caption || !std::regex_search(text, word)) continue;
    if (std::any_of(texts.begin(), texts.end(), [&](const std::regex& t) { return std::regex_match(text, t); })) continue;
    std::string path = label->object().name();
    for (auto* t = label->object().transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
    found.push_back(path + ": " + text);
  }
  return found;
}

IDialog* DialogOn(engine::SceneObject& object) {
  for (auto* component : object.GetComponents<engine::Component>()) {
    if (auto* dialog = dynamic_cast<IDialog*>(component)) return dialog;
  }
  return nullptr;
}

class ShownTextsTest : public SignedInShellFixture {
 protected:
  ShownTextsTest() : SignedInShellFixture("texts-token", 7003, "Kai") {}
  void SetUp() override {
    SignedInShellFixture::SetUp();
    ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, "texts-token", std::nullopt);
  }

  static bool RunUntil(const std::function<bool()>& done) {
    return engine::testing::RunUntilReal(done, std::chrono::seconds(30));
  }
  static void Install(LanguageType language) {
    auto loading = ServiceLocator::Get<LocalizationService>()->InitializeAsync(language);
    ASSERT_TRUE(RunUntil([&] { return loading.IsCompleted(); }));
    loading.Result();
  }
  // Opens every dialog of the master over the current scene and lists what shows a key.
  static std::vector<std::string> DialogsShowingKeys() {
    auto reading = engine::AssetRegistry::Instance().LoadAsync<nlohmann::json>("Dialog/DialogMaster");
    EXPECT_TRUE(RunUntil([&] { return reading.IsCompleted(); }));
    std::vector<std::string> found;
    std::set<std::string> names;
    for (const auto& entry : (*reading.Result())["dialogs"]) names.insert(entry["dialogName"].get<std::string>());
    auto* dialogs = ServiceLocator::Get<DialogService>();
    for (const std::string& name : names) {
      auto load = dialogs->LoadDialogAsync(DialogType(name, DialogOn), nullptr, {});
      EXPECT_TRUE(RunUntil([&] { return load.IsCompleted(); })) << name;
      IDialog* dialog = load.Result();
      auto* component = dynamic_cast<engine::Component*>(dialog);
      if (!component) {
        ADD_FAILURE() << "the dialog " << name << " did not open";
        continue;
      }
      // Shown, so that its texts are set as they are when it opens.
      dialog->Show();
      engine::testing::RunFrames(2);
      for (const std::string& shown : LabelsShowingKeys(&component->object())) found.push_back(name + ": " + shown);
      dialogs->DestroyDialog(dialog);
    }
    return found;
  }
};

TEST_F(ShownTextsTest, TitlePlazaHudAndEveryDialogShowTextsInEnglishAndJapanese) {
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] { return Find<TitleScenePresenter>() != nullptr; })) << "the title never opened";
  engine::testing::RunFrames(5);
  EXPECT_EQ(LabelsShowingKeys(), std::vector<std::string>{}) << "on the title";
  EnterArea([] { return Built() && InRoom(); });
  ASSERT_TRUE(Built());

  for (LanguageType language : {LanguageType::ENGLISH, LanguageType::JAPANESE}) {
    SCOPED_TRACE(LocalizationService::GetLangFileName(language));
    Install(language);
    engine::testing::RunFrames(2);
    EXPECT_EQ(LabelsShowingKeys(), std::vector<std::string>{}) << "in the plaza";
    EXPECT_EQ(DialogsShowingKeys(), std::vector<std::string>{});
  }
  // Still Japanese: no caption of the HUD's buttons written in code shows through.
  const auto japanese = JapaneseTexts();
  ASSERT_GT(japanese.size(), 100u);
  EXPECT_EQ(CaptionsInEnglish(japanese, Hud("BasePanel")), std::vector<std::string>{}) << "in the plaza";
}

}  // namespace
}  // namespace hv::testing
