#include "Core/Room/Chat/ChatLineGuard.h"

#include "Core/Records/User/UserData.h"
#include "Core/Records/User/UserName.h"

#include "engine/Text/Unicode.h"
#include "engine/Text/Uri.h"
#include "engine/UI/RichText.h"

#include <cctype>
#include <limits>

namespace hv::chat {

namespace {

// The first `units` UTF-16 units of `text`, never half a character; only the head is
// converted, however long the text (a unit takes at most four bytes).
std::string CutToUnits(std::string text, std::size_t units) {
  if (text.size() <= units) return text;
  std::u16string head = engine::Unicode::ToUtf16(std::string_view(text).substr(0, units * 4));
  if (head.size() <= units && text.size() <= units * 4) return text;
  head.resize(std::min(head.size(), units));
  if (!head.empty() && head.back() >= 0xD800 && head.back() <= 0xDBFF) head.pop_back();  // half a pair
  return engine::Unicode::FromUtf16(head);
}

}  // namespace

TextChatData BindToSender(TextChatData line, const WSSyncDataWithRawData& record, const IOnlineUsersManager* users) {
  line.isQKSystemChat = false;
  if (record.fromOperator) {
    // The operator speaks for the server: no player's line, whatever it claims.
    line.userID = 0;
    return line;
  }
  const int64_t stamped = record.senderUserId;
  line.userID = stamped > 0 && stamped <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(stamped) : 0;
  // The table is keyed by the stamped room-channel uid; the name is that player's own.
  if (users && line.userID > 0 && record.uid != 0) {
    if (const IOnlinePlayer* player = users->FindOnlinePlayer(record.uid)) {
      if (const IReaderUserData* user = player->PlayerUserData(); user && !user->Username().empty()) {
        line.name = user->Username();
      }
    }
  }
  line.name = UserName::ForDisplay(line.name);
  line.msg = CutToUnits(std::move(line.msg), kMaxPeerTextUnits);
  return line;
}

std::string ForRichText(std::string_view peerText) { return engine::RichText::Escape(peerText); }

bool IsFetchableIconAddress(std::string_view url, std::string_view resourceStorage) {
  if (url.empty() || resourceStorage.empty()) return false;
  auto address = engine::Uri::TryParse(url);
  auto storage = engine::Uri::TryParse(resourceStorage);
  if (!address || !storage) return false;
  auto lower = [](std::string host) {
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
  };
  return address->Scheme() == "https" && !address->Host().empty() && lower(address->Host()) == lower(storage->Host());
}

}  // namespace hv::chat
