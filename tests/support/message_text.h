// Window messages as short text, so a test compares what the queue handed out with one string:
// "K81" a key release, "T1" a tick, "L300,40" / "R5,700" button releases, "C" a close, "O" other.
#pragma once

#include <string>
#include <vector>

#include "platform/screen/window.h"

inline std::string MessageText(const Message& message) {
  // Appended, not "K" + text: GCC 12 warns falsely (-Wrestrict) on a literal prepended to a string.
  std::string text;
  switch (message.kind) {
    case MessageKind::KeyUp:
      return text.append("K").append(std::to_string(message.key));
    case MessageKind::Timer:
      return text.append("T").append(std::to_string(message.timerId));
    case MessageKind::LeftButtonUp:
    case MessageKind::RightButtonUp:
      return text.append(message.kind == MessageKind::LeftButtonUp ? "L" : "R")
          .append(std::to_string(message.x))
          .append(",")
          .append(std::to_string(message.y));
    case MessageKind::Close:
      return "C";
    case MessageKind::Other:
      return "O";
  }
  return "?";
}

// The messages of the given kinds (every kind when none is given), space-separated.
inline std::string MessagesText(const std::vector<Message>& messages, std::vector<MessageKind> kinds = {}) {
  std::string seen;
  for (const Message& message : messages) {
    bool wanted = kinds.empty();
    for (const MessageKind kind : kinds) wanted = wanted || message.kind == kind;
    if (!wanted) continue;
    if (!seen.empty()) seen += ' ';
    seen += MessageText(message);
  }
  return seen;
}
