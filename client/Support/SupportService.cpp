#include "Support/SupportService.h"

#include "GameFramework/Membership/MembershipSettings.h"

#include "Base/ApplicationService.h"
#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"

#include "engine/App/Application.h"
#include "engine/App/DeviceInfo.h"
#include "engine/Core/Debug.h"

#include <algorithm>

namespace hv {

namespace {

constexpr LanguageType kDefaultLanguage = LanguageType::ENGLISH;
constexpr char kHex[] = "0123456789ABCDEF";

// RFC 3986 on the UTF-8 bytes: everything but the unreserved characters escaped.
std::string PercentEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

/* Footer */

void Footer::Add(const std::string& key, const std::string& value) {
  for (auto& [k, v] : additional_) {
    if (k == key) {
      v = value;
      return;
    }
  }
  additional_.emplace_back(key, value);
}

void Footer::Add(const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [k, v] : pairs) Add(k, v);
}

void Footer::Merge(const Footer& other) { Add(other.additional_); }

std::string Footer::ToString(const KeyValues& defaults) const {
  std::string text = "----- Do Not Edit -----\n";
  for (const auto& [k, v] : defaults) text += k + ": " + v + "\n";
  text += "\n";
  for (const auto& [k, v] : additional_) text += k + ": " + v + "\n";
  return text;
}

/* MailMessage */

std::string MailMessage::ToURLScheme() const {
  return "mailto:" + To + "?subject=" + PercentEncode(Subject) + "&body=" + PercentEncode(Body);
}

/* SupportMessage */

SupportMessage::SupportMessage(CategoryType type, std::vector<CategoryName> names, std::shared_ptr<hv::Footer> footer)
    : categoryType_(type), categoryNames_(std::move(names)), footer_(footer ? std::move(footer) : std::make_shared<hv::Footer>()) {}

std::optional<CategoryName> SupportMessage::GetCategoryName(LanguageType language) const {
  for (LanguageType wanted : {language, kDefaultLanguage}) {
    for (const auto& name : categoryNames_) {
      if (name.languageType == wanted) return name;
    }
  }
  return std::nullopt;
}

std::string SupportMessage::CreateSubject(LanguageType language) const {
  std::string subject = "[" + SupportSettings::GetProductName().value_or("") + " " +
                        SupportSettings::GetShortPlatformName() + "] ";
  if (auto name = GetCategoryName(language)) subject += name->Name;
  return subject;
}

std::string SupportMessage::CreateBody(LanguageType language, const KeyValues& footerDefaults) const {
  std::string body;
  if (auto tpl = SupportSettings::GetBody(language)) body = tpl->Value;
  return body + "\n\n" + footer_->ToString(footerDefaults) + "\n";
}

MailMessage SupportMessage::ToMailMessage(LanguageType language, const SupportMailContext& context) const {
  return {context.to, CreateSubject(language), CreateBody(language, context.defaultKeyValues)};
}

/* SupportSettings */

SupportSettings::SupportSettings() {
  using L = LanguageType;
  messages_ = {
      std::make_shared<SupportMessage>(CategoryType::Purchase,
                                       std::vector<CategoryName>{{"Purchase", L::ENGLISH}, {"課金について", L::JAPANESE}}),
      std::make_shared<SupportMessage>(CategoryType::Request,
                                       std::vector<CategoryName>{{"Request", L::ENGLISH}, {"意見・要望について", L::JAPANESE}}),
      std::make_shared<SupportMessage>(CategoryType::Bug,
                                       std::vector<CategoryName>{{"Bug Report", L::ENGLISH}, {"不具合について", L::JAPANESE}}),
      std::make_shared<SupportMessage>(CategoryType::Other,
                                       std::vector<CategoryName>{{"Other", L::ENGLISH}, {"その他", L::JAPANESE}}),
  };
}

const std::vector<Body>& SupportSettings::GetBodies() {
  static const std::vector<Body> bodies{
      {LanguageType::ENGLISH,
       "※Support is only provided in English or Japanese.\n\n[Date/Time]\n< Input Here >\n\n"
       "[Frequency/Condition]\n< Input Here >\n\n[Inquiry Content]\n< Input Here>"},
      {LanguageType::JAPANESE,
       "※問い合わせは日本語と英語のみの対応になります。\n\n【発生日時】\n<こちらに入力してください>\n\n"
       "【発生頻度・発生条件】\n<こちらに入力してください>\n\n【問い合わせ内容】\n<こちらに入力してください>"},
  };
  return bodies;
}

std::optional<Body> SupportSettings::GetBody(LanguageType language) {
  for (LanguageType wanted : {language, kDefaultLanguage}) {
    for (const auto& body : GetBodies()) {
      if (body.languageType == wanted) return body;
    }
  }
  return std::nullopt;
}

std::optional<std::string> SupportSettings::GetProductName() { return std::string("Template"); }

/* MailService */

void MailService::SendMailByExternalApp(const MailMessage& message) {
  if (!engine::Application::Instance().OpenURL(message.ToURLScheme())) {
    engine::Debug::LogWarning("support: the mail client could not be opened");
  }
}

/* SupportService */

std::vector<std::shared_ptr<SupportMessage>> SupportService::GetSupporMessages() {
  std::vector<std::shared_ptr<SupportMessage>> messages = settings_->GetSupportMessages();
  for (auto& message : messages) message->Footer().Merge(commonFooter_);
  return messages;
}

SupportMailContext SupportService::MailContext() const {
  auto& device = engine::DeviceInfo::Instance();
  return {membership_->supportMailAddress,
          {{"Device", device.deviceModel()},
           {"OS", device.operatingSystem()},
           {"App", engine::Application::Instance().version()},
           {"Language", LanguageService::GetLanguageCode(languages_->GetLanguage())},
           {"Locale", locales_->GetDeviceLocaleCode()}}};
}

bool SupportService::IsSupportLanguage(LanguageType languageType) {
  return languageType == LanguageType::ENGLISH || languageType == LanguageType::JAPANESE;
}

void SupportService::SendMailByExternalApp(const SupportMessage& supportMessage) {
  LanguageType language = languages_->GetLanguage();
  if (!IsSupportLanguage(language)) language = kDefaultLanguage;
  mail_->SendMailByExternalApp(supportMessage.ToMailMessage(language, MailContext()));
}

}  // namespace hv
