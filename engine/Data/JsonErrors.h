#pragma once
// JsonErrors: what went wrong in a failed nlohmann-json parse, without the input.
//
// The library's messages quote what it last read ("…; last read: '\"eyJhbGci…'"): an
// answer cut just before the closing quote of its sign-in token puts the whole token
// there, and from there into the log and the parse-failure dialog. Every reader of
// outside input reports this text instead, which names the byte offset and the kind
// of fault only.
//
//   try {
//     document = nlohmann::json::parse(text);
//   } catch (const nlohmann::json::exception& e) {
//     throw engine::FormatException("catalog: not a JSON text " + engine::DescribeJsonParseError(e));
//   }
//   // "catalog: not a JSON text at byte 57: syntax error while parsing value -
//   //  invalid string: missing closing quote"
//
// The offset counts from 0: the byte at which the fault showed, the input's length
// when it ended too soon. Stateless and thread-safe.

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// "at byte N: <the library's description>" for a parse error, "(JSON reader error
// <id>)" for the library's other faults (a number out of range).
std::string DescribeJsonParseError(const nlohmann::json::exception& e);

}  // namespace engine
