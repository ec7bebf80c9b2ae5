#pragma once
// LocalizedURL: an address for one language, as the privacy settings keep their policy
// pages (the first entry of the app language, else the first entry).

#include "Localize/LanguageType.h"

#include <string>

namespace hv {

struct LocalizedURL {
  LocalizedURL(LanguageType language, std::string url) : language(language), url(std::move(url)) {}
  LanguageType language;
  std::string url;
};

}  // namespace hv
