#pragma once
// Support inquiries by mail: the app composes the mail of one inquiry category (subject
// naming the product, the platform and the category; a body template in English or
// Japanese; a footer of device facts the staff read) and hands it to the system's mail
// client as a "mailto:" link, every part percent-encoded.
//
//   auto* support = hv::ServiceLocator::Get<hv::SupportService>();
//   auto messages = support->GetSupporMessages();
//   support->SendMailByExternalApp(messages[0]);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/Membership/MembershipSettings.h"
#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LanguageType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

enum class CategoryType : std::int32_t { Purchase = 0, Request = 1, Bug = 2, Other = 3, Report = 4 };

struct CategoryName {
  std::string Name;
  LanguageType languageType = LanguageType::ENGLISH;
};

struct Body {
  LanguageType languageType = LanguageType::ENGLISH;
  std::string Value;
};

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// What every support mail carries from the device and the deployment: the address and
// the footer's first lines (device, OS, app, language, locale).
struct SupportMailContext {
  std::string to;
  KeyValues defaultKeyValues;
};

// Extra lines of the mail's footer, in the order their keys were first added.
class Footer {
 public:
  void Add(const std::string& key, const std::string& value);
  void Add(const std::vector<std::pair<std::string, std::string>>& pairs);
  void Merge(const Footer& other);
  // The default lines, a blank line, then the extra ones.
  std::string ToString(const KeyValues& defaults) const;
  const std::vector<std::pair<std::string, std::string>>& AdditionalKeyValues() const { return additional_; }

 private:
  std::vector<std::pair<std::string, std::string>> additional_;
};

struct MailMessage {
  std::string To;
  std::string Subject;
  std::string Body;
  // "mailto:" To "?subject=" subject "&body=" body, both percent-encoded (RFC 3986).
  std::string ToURLScheme() const;
};

class SupportMessage {
 public:
  SupportMessage(CategoryType type, std::vector<CategoryName> names, std::shared_ptr<hv::Footer> footer = nullptr);
  CategoryType Category() const { return categoryType_; }
  // The name of that language, else of the default language, else none.
  std::optional<CategoryName> GetCategoryName(LanguageType language) const;
  MailMessage ToMailMessage(LanguageType language, const SupportMailContext& context) const;
  std::string CreateSubject(LanguageType language) const;
  std::string CreateBody(LanguageType language, const KeyValues& footerDefaults) const;
  hv::Footer& Footer() const { return *footer_; }

 private:
  CategoryType categoryType_;
  std::vector<CategoryName> categoryNames_;
  std::shared_ptr<hv::Footer> footer_;
};

class SupportSettings : public Service<SupportSettings> {
 public:
  SupportSettings();
  // The configured categories: single records shared for the app's life.
  const std::vector<std::shared_ptr<SupportMessage>>& GetSupportMessages() const { return messages_; }
  static const std::vector<Body>& GetBodies();
  static std::optional<Body> GetBody(LanguageType language);
  static std::optional<std::string> GetProductName();
  static std::string GetShortPlatformName() { return "And"; }

 private:
  std::vector<std::shared_ptr<SupportMessage>> messages_;
};

class MailService : public Service<MailService> {
 public:
  // Opens the mail's link in the system's mail client.
  void SendMailByExternalApp(const MailMessage& message);
};

class SupportService : public Service<SupportService> {
 public:
  using Dependencies =
      engine::Deps<AppService<SupportSettings>, AppService<LanguageService>, AppService<MailService>,
                   AppService<LocaleService>, AppService<MembershipSettings>>;
  SupportService(SupportSettings* settings, LanguageService* languages, MailService* mail, LocaleService* locales,
                 MembershipSettings* membership)
      : settings_(settings), languages_(languages), mail_(mail), locales_(locales), membership_(membership) {}

  // The deployment's support address (empty when not set) and this device's lines.
  SupportMailContext MailContext() const;

  // The categories, each with the common footer's lines merged into its own.
  std::vector<std::shared_ptr<SupportMessage>> GetSupporMessages();
  void SendMailByExternalApp(const SupportMessage& supportMessage);
  static bool IsSupportLanguage(LanguageType languageType);
  hv::Footer& CommonFooter() { return commonFooter_; }

 private:
  SupportSettings* settings_;
  LanguageService* languages_;
  MailService* mail_;
  LocaleService* locales_;
  MembershipSettings* membership_;
  hv::Footer commonFooter_;
};

}  // namespace hv
