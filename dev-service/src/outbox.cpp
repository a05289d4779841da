/*
 * Records each code it is given, printing it on standard output and keeping it in memory; to_json
 * lists every message in the order sent.
 */
#include "outbox.h"

#include <iostream>

namespace orvik::dev {

void Outbox::send(SentCode code) {
  // The code shows on standard output as well as in the list.
  std::cout << "Code for " << code.to << ": " << code.code << std::endl;
  sent.push_back(std::move(code));
}

nlohmann::json Outbox::to_json() const {
  auto messages = nlohmann::json::array();
  for (const auto &m : sent) {
    messages.push_back({{"to", m.to}, {"type", m.type}, {"code", m.code}, {"link", m.link}, {"sent_at", m.sent_at}});
  }
  return {{"messages", messages}};
}

} // namespace orvik::dev
