#pragma once
// ChatLineGuard: what this client believes of a chat line from the room channel. The
// line's own sender fields are the peer's word; the server's stamp and the online
// player it names are ours. So a received line takes its user id from the stamp and
// its name from that player (the line's name only while the player's Info has not
// come), and it is never a system line: only the notification service makes those.
// Texts from peers are escaped before a rich-text label sees them, and a line's icon
// address is fetched only over https from the content server's resource storage.
//
//   line = hv::chat::BindToSender(std::move(line), record, ServiceLocator::TryGet<IOnlineUsersManager>());
//   label->SetText(hv::chat::ForRichText(line.name));
//   if (hv::chat::IsFetchableIconAddress(line.profileImageURL, storage)) Download(...);
//
// Stateless; any thread.

#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"

#include <string>
#include <string_view>

namespace hv::chat {

// A peer's text longer than this (UTF-16 units) is cut: four times what the chat input
// takes, so that no client of ours reaches it, and short enough that showing it never
// holds a frame (a 700 KB line held one for seconds).
inline constexpr std::size_t kMaxPeerTextUnits = 400;

// `record` is the accepted record the line came in (its stamp), `users` the table of
// online players or null when there is none.
TextChatData BindToSender(TextChatData line, const WSSyncDataWithRawData& record, const IOnlineUsersManager* users);

// The text as a rich-text label shows it literally.
std::string ForRichText(std::string_view peerText);

// True for an https address on the host of `resourceStorage` (itself an address).
bool IsFetchableIconAddress(std::string_view url, std::string_view resourceStorage);

}  // namespace hv::chat
