/*
 * Reads the run's settings file and rejects it unless it is a JSON object with a publishable key,
 * a signing key of at least 32 characters and at least 1000 password iterations. Numbers that are
 * absent keep the struct's defaults.
 */
#include "service_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orvik::dev {

std::variant<ServiceSettings, std::string> load_service_settings(const std::filesystem::path &file) {
  std::ifstream in(file);
  if (!in) return "Cannot read the settings file " + file.string() + ".";
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return "The settings file " + file.string() + " is not a JSON object.";

  ServiceSettings settings;
  settings.publishable_key = json.value("publishable_key", "");
  settings.token_signing_key = json.value("token_signing_key", "");
  // A file without password_iterations keeps 210000, while one giving 999 is refused below.
  settings.password_iterations = json.value("password_iterations", settings.password_iterations);
  settings.minimum_password_length = json.value("minimum_password_length", settings.minimum_password_length);
  if (settings.publishable_key.empty()) return "The settings file names no publishable_key.";
  // HS256 wants a key at least as long as its hash.
  if (settings.token_signing_key.size() < 32) return "The token_signing_key must be at least 32 characters.";
  if (settings.password_iterations < 1000) return "The password_iterations must be at least 1000.";
  return settings;
}

} // namespace orvik::dev
