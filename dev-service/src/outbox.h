#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orvik::dev {

// E-mails this service would have sent. Nothing leaves the machine: each code is printed on standard
// output and, with the test hooks on, can be read back.
struct SentCode {
  std::string to;
  std::string type; // "signup" or "recovery"
  std::string code;
  std::string link; // the same proof as an address to open
  std::string sent_at;
};

struct Outbox {
  std::vector<SentCode> sent;

  void send(SentCode code);
  nlohmann::json to_json() const;
};

} // namespace orvik::dev
