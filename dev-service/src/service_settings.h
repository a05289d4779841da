#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace orvik::dev {

// The secrets and tunables of one run, from the settings file beside the demonstration data.
struct ServiceSettings {
  std::string publishable_key;   // the identity service's public client key
  std::string token_signing_key; // HMAC key of every token this service issues
  int password_iterations = 210000;
  int minimum_password_length = 8;
};

std::variant<ServiceSettings, std::string> load_service_settings(const std::filesystem::path &file);

} // namespace orvik::dev
