/*
 * Turns the text of an app link into a command and query parameters and publishes them to
 * subscribers. The platform side stores each link before it announces it, and the service then
 * parses the stored text, so an event and the getters speak of the same link. A launch link is
 * announced inside the platform side's constructor, before SetImpl subscribes, and so reaches
 * nobody. The platform side has to be set before the getters are used, since they go straight to
 * it.
 */
#include "Core/Services/DeepLink/DeepLinkService.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Text/Uri.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace hv {

namespace {

// The casts matter because std::tolower is undefined for negative char values, which bytes of
// UTF-8 names can be.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

engine::Uri ParseAbsolute(std::string_view url) {
  if (url.empty()) throw engine::FormatException("Invalid URI: the URI is empty.");
  return engine::Uri::Parse(url);
}

// The caller passes only code points up to 0x10FFFF outside the surrogate range. For example,
// U+3042 becomes 0xE3 0x81 0x82.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes numeric references and the common named ones; anything else stays as written.
std::string DecodeCharacterReferences(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
    // The limit leaves at most nine characters between & and ;, that is eight decimal or seven hex
    // digits, so code below cannot overflow 32 bits.
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += text[i++];
      continue;
    }
    const std::string_view body = text.substr(i + 1, semicolon - i - 1);
    bool decoded = false;
    if (body.size() >= 2 && body[0] == '#') {
      const bool hex = body[1] == 'x' || body[1] == 'X';
      const std::string_view digits = body.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      bool valid = !digits.empty();
      for (char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) valid = false;
        if (!valid) break;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      }
      if (valid && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        AppendUtf8(out, code);
        decoded = true;
      }
    } else {
      for (const auto& [name, value] : kNamed) {
        if (body == name) {
          out += value;
          decoded = true;
          break;
        }
      }
    }
    if (decoded) {
      // Decoded text is not scanned again: &amp;lt; gives &lt; and not <.
      i = semicolon + 1;
    } else {
      // Only the & is copied and the scan goes on right after it, so a real reference later in the
      // text is still found: &a=1&amp;b becomes &a=1&b.
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

/* PARAMETERS */

void DeepLinkParameters::Add(std::string name, std::string value) {
  for (Entry& entry : entries_) {
    if (SameNameIgnoringCase(entry.first, name)) {
      entry.second.push_back(std::move(value));
      return;
    }
  }
  entries_.push_back({std::move(name), {std::move(value)}});
}

// The pointer leads into entries_, so a later Add may invalidate it.
const std::vector<std::string>* DeepLinkParameters::Find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (SameNameIgnoringCase(entry.first, name)) return &entry.second;
  }
  return nullptr;
}

/* PLATFORM SIDE */

DeepLinkServiceMobileMacImpl::DeepLinkServiceMobileMacImpl() {
  auto& app = engine::Application::Instance();
  deeplinkURL_ = app.absoluteURL();
  listener_ = app.AddDeepLinkListener([this](const std::string& url) { OnActivatedDeepLink(url); });
  if (!deeplinkURL_.empty()) OnActivatedDeepLink(deeplinkURL_);
}

DeepLinkServiceMobileMacImpl::~DeepLinkServiceMobileMacImpl() { Dispose(); }

void DeepLinkServiceMobileMacImpl::Dispose() {
  listener_.Dispose();
  onActivatedDeepLinkSubject_.OnCompleted();
}

// url is a copy, so the constructor can pass deeplinkURL_ itself. The link is stored before OnNext
// because Publish reads it back through the getters and ignores the URL it is handed.
void DeepLinkServiceMobileMacImpl::OnActivatedDeepLink(std::string url) {
  deeplinkURL_ = std::move(url);
  onActivatedDeepLinkSubject_.OnNext(deeplinkURL_);
}

std::string DeepLinkServiceMobileMacImpl::GetCommand() const { return DeepLinkService::GetCommand(deeplinkURL_); }

DeepLinkParameters DeepLinkServiceMobileMacImpl::GetParameters() const {
  return DeepLinkService::GetParameters(deeplinkURL_);
}

/* SERVICE */

void DeepLinkService::OnCreate() { SetImpl(std::make_unique<DeepLinkServiceMobileMacImpl>()); }

void DeepLinkService::OnDestroy() {
  implSubscription_.Dispose();
  if (impl_) impl_->Dispose();
  onActivatedDeepLinkSubject_.OnCompleted();
}

// impl must not be null, as it is used at once. The old subscription goes first, so that
// completing the old stream does not reach this service. Replacing impl_ destroys the old object,
// whose destructor may call Dispose a second time, so Dispose has to bear that.
void DeepLinkService::SetImpl(std::unique_ptr<IDeepLinkServiceImpl> impl) {
  implSubscription_.Dispose();
  if (impl_) impl_->Dispose();
  impl_ = std::move(impl);
  implSubscription_ = impl_->OnActivatedDeepLinkAsObservable().Subscribe([this](const std::string&) { Publish(); });
}

void DeepLinkService::Publish() {
  // A link that does not parse stays stored but makes no event. The link itself is
  // not logged: a login link may carry a secret.
  DeepLinkEvent event;
  // Both parts are parsed before OnNext, so subscribers never get an event with a command but
  // unparsed parameters.
  try {
    event.Command = impl_->GetCommand();
    event.Parameters = impl_->GetParameters();
  } catch (const engine::FormatException&) {
    engine::Debug::LogWarning("DeepLinkService: an app link that is not an absolute URL was ignored");
    return;
  }
  onActivatedDeepLinkSubject_.OnNext(event);
}

const std::string& DeepLinkService::DeeplinkURL() const { return impl_->DeeplinkURL(); }
bool DeepLinkService::IsDeepLinkActivated() const { return impl_->IsDeepLinkActivated(); }
std::string DeepLinkService::GetCommand() const { return impl_->GetCommand(); }
DeepLinkParameters DeepLinkService::GetParameters() const { return impl_->GetParameters(); }
void DeepLinkService::Clear() { impl_->Clear(); }

std::string DeepLinkService::GetCommand(std::string_view url) { return ParseAbsolute(url).Host(); }

DeepLinkParameters DeepLinkService::GetParameters(std::string_view url) {
  const engine::Uri uri = ParseAbsolute(url);
  DeepLinkParameters parameters;
  // References are decoded before the split, so &amp; separates parameters. Percent escapes are
  // decoded after it, so an & that comes out of unescaping stays in its value.
  const std::string query = DecodeCharacterReferences(uri.Query());
  std::size_t start = 0;
  // An empty query passes once with an empty part and adds nothing. For a=1&b, size 5, start goes
  // 0, 4, 6: a=1 is added, b is skipped for want of =, and 6 ends the loop.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string_view part = std::string_view(query).substr(start, end - start);
    if (const std::size_t equals = part.find('='); equals != std::string_view::npos) {
      parameters.Add(engine::Uri::Unescape(part.substr(0, equals), true),
                     engine::Uri::Unescape(part.substr(equals + 1), true));
    }
    start = end + 1;
  }
  return parameters;
}

bool DeepLinkService::IsWorldId(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

std::optional<std::string> DeepLinkService::AreaWorldId(const DeepLinkEvent& event) {
  if (event.Command != DeepLinkKey::GetAreaHostKey()) return std::nullopt;
  const std::vector<std::string>* values = event.Parameters.Find("param");
  if (values == nullptr || values->empty()) return std::nullopt;
  const std::string& id = values->front();
  // The word web fits the id pattern, so it needs its own test. Only the first value counts: a bad
  // first one is not made up for by a good second.
  if (id == "web" || !IsWorldId(id)) return std::nullopt;
  return id;
}

}  // namespace hv
