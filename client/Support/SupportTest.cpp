// The support mail: subject, body, footer and the mailto link, and the form's dialogs.
#include "Support/SupportDialogs.h"
#include "Support/SupportService.h"

#include "GameFramework/Membership/MembershipSettings.h"
#include "GameFramework/Presets/Dialog/SettingsTestSupport.h"

#include "engine/Text/Uri.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

class SupportTest : public SettingsFixture {
 protected:
  void RegisterMoreTemplates() override {
    for (const auto& t : support_dialogs::Templates()) AddTemplate(t.name, t.build);
  }
  void SetUp() override {
    SettingsFixture::SetUp();
    ServiceLocator::Get<MembershipSettings>()->supportMailAddress = "support@example.com";
  }
  static std::string Decode(const std::string& link, const std::string& part) {
    const auto at = link.find(part + "=");
    const auto end = link.find('&', at);
    return engine::Uri::Unescape(link.substr(at + part.size() + 1, end == std::string::npos ? std::string::npos : end - at - part.size() - 1));
  }
  std::shared_ptr<SupportMessage> Category(CategoryType type) {
    for (auto& m : ServiceLocator::Get<SupportService>()->GetSupporMessages()) {
      if (m->Category() == type) return m;
    }
    return nullptr;
  }
};

TEST_F(SupportTest, TheMailOfACategoryIsInTheAppLanguageOrEnglishWithItsFooter) {
  struct Case {
    LanguageType language;
    CategoryType category;
    const char* subject;
    const char* bodyStart;
    const char* languageLine;
  };
  for (const Case& c : {Case{LanguageType::ENGLISH, CategoryType::Purchase, "[Template And] Purchase", "※Support is only", "Language: en"},
                        Case{LanguageType::JAPANESE, CategoryType::Other, "[Template And] その他", "※問い合わせは", "Language: ja"},
                        Case{LanguageType::KOREAN, CategoryType::Bug, "[Template And] Bug Report", "※Support is only", "Language: ko"}}) {
    ServiceLocator::Get<LanguageService>()->SetLanguage(c.language);
    ServiceLocator::Get<SupportService>()->SendMailByExternalApp(*Category(c.category));
    ASSERT_FALSE(opener->opened.empty());
    const std::string link = opener->opened.back();
    EXPECT_EQ(link.rfind("mailto:support@example.com?subject=", 0), 0u) << link;
    EXPECT_EQ(Decode(link, "subject"), c.subject);
    const std::string body = Decode(link, "body");
    EXPECT_EQ(body.rfind(c.bodyStart, 0), 0u) << body;
    EXPECT_NE(body.find("\n\n----- Do Not Edit -----\nDevice: "), std::string::npos) << body;
    EXPECT_NE(body.find(c.languageLine), std::string::npos) << body;
    EXPECT_EQ(body.back(), '\n');
  }
}

TEST_F(SupportTest, TheLinkEscapesEveryByteButTheUnreservedOnes) {
  MailMessage mail{"a@b.example", "[P And] その他", "a b\nc~d"};
  EXPECT_EQ(mail.ToURLScheme(), "mailto:a@b.example?subject=%5BP%20And%5D%20%E3%81%9D%E3%81%AE%E4%BB%96&body=a%20b%0Ac~d");
  // No address configured: the query follows the scheme at once.
  ServiceLocator::Get<MembershipSettings>()->supportMailAddress.clear();
  const auto context = ServiceLocator::Get<SupportService>()->MailContext();
  EXPECT_EQ(Category(CategoryType::Request)->ToMailMessage(LanguageType::ENGLISH, context).ToURLScheme().rfind("mailto:?subject=", 0),
            0u);
}

TEST_F(SupportTest, FooterLinesKeepTheirPlaceWhenReplacedAndMergingTwiceAddsNothing) {
  auto* support = ServiceLocator::Get<SupportService>();
  support->CommonFooter().Add("User", "7");
  support->CommonFooter().Add("World", "a");
  support->CommonFooter().Add("User", "8");
  support->GetSupporMessages();
  auto messages = support->GetSupporMessages();
  ASSERT_EQ(messages.size(), 4u);
  const auto& lines = messages[0]->Footer().AdditionalKeyValues();
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{{"User", "8"}, {"World", "a"}}));
  const std::string text = messages[0]->Footer().ToString(support->MailContext().defaultKeyValues);
  EXPECT_NE(text.find("Locale: JP\n\nUser: 8\nWorld: a\n"), std::string::npos) << text;
}

TEST_F(SupportTest, TheFormSendsOnlyAChosenCategoryAfterItsConfirmation) {
  auto* form = Open<SupportDialog>();
  ASSERT_NE(form, nullptr);
  engine::testing::RunFrames(2);
  EXPECT_FALSE(form->SendButton()->interactable());
  for (int i = 0; i < 2; ++i) {
    ui.Click(form->object().transform().Find("Body/ListButton")->owner());
    engine::testing::AdvanceSeconds(1.0);
    auto* list = loader().GetLoadedDialog<SelectListDialog>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Cells().size(), 4u) << "a new list each time";
    ui.Click(list->Cells()[2]->Button()->owner());
    engine::testing::AdvanceSeconds(1.0);
  }
  EXPECT_TRUE(form->SendButton()->interactable());
  EXPECT_EQ(form->object().transform().Find("Body/ListButton/Text")->owner()->GetComponent<engine::Label>()->text(), "Bug Report");
  form->Footer().Add("Ticket", "42");
  for (int i = 0; i < 2; ++i) {
    ui.Click(form->SendButton()->owner());
    engine::testing::AdvanceSeconds(1.0);
    auto* confirm = loader().GetLoadedDialog<MailConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    ui.Click(confirm->ConfirmButton()->owner());
    engine::testing::AdvanceSeconds(1.0);
  }
  ASSERT_EQ(opener->opened.size(), 2u);
  EXPECT_EQ(opener->opened[0], opener->opened[1]);
  const std::string body = Decode(opener->opened[0], "body");
  EXPECT_NE(body.find("Ticket: 42\n"), std::string::npos);
  EXPECT_EQ(body.find("Ticket: 42\nTicket"), std::string::npos);
  EXPECT_TRUE(form->IsShowing());
}

}  // namespace
}  // namespace hv::testing
