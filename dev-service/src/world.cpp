/*
 * Builds the in-memory World from a data folder: directory.json, new-business.json, one
 * businesses/<id>.json for every organization in the directory, and an identity user for every
 * person with an email. load_world turns JSON errors thrown on the way, such as a missing required
 * member, into one sentence.
 */
#include "world.h"

#include <fstream>

namespace orvik::dev {

namespace {

std::variant<nlohmann::json, std::string> read_json(const std::filesystem::path &file) {
  std::ifstream in(file);
  if (!in) return "Cannot read " + file.string() + ".";
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return file.string() + " is not a JSON object.";
  return json;
}

// id and email are required and throw when absent. Other members default to empty, and a factor
// counts as verified only when its status is exactly "verified".
IdentityUser identity_user(const nlohmann::json &person) {
  IdentityUser user{person.at("id"),
                    person.at("email"),
                    person.value("password_hash", ""),
                    person.value("created_at", ""),
                    person.value("email_confirmed_at", ""),
                    "",
                    {}};
  for (const auto &f : person.value("factors", nlohmann::json::array())) {
    user.factors.push_back(Factor{f.at("id"), f.value("friendly_name", "Authenticator app"), f.at("secret"),
                                  f.value("status", "") == "verified", f.value("created_at", ""),
                                  f.value("created_at", ""), -1});
  }
  return user;
}

// Throws on data that lacks a required member; load_world turns that into a sentence.
std::variant<World, std::string> read_world(const std::filesystem::path &data_folder) {
  World world;
  auto directory = read_json(data_folder / "directory.json");
  if (auto *error = std::get_if<std::string>(&directory)) return *error;
  world.directory = std::get<nlohmann::json>(std::move(directory));

  auto fresh = read_json(data_folder / "new-business.json");
  if (auto *error = std::get_if<std::string>(&fresh)) return *error;
  world.new_business = std::get<nlohmann::json>(std::move(fresh));

  // Any organization without its business file fails the whole load with that file's read error.
  for (const auto &organization : world.directory.value("organizations", nlohmann::json::array())) {
    const std::string id = organization.at("id");
    auto business = read_json(data_folder / "businesses" / (id + ".json"));
    if (auto *error = std::get_if<std::string>(&business)) return *error;
    world.businesses.emplace(id, std::get<nlohmann::json>(std::move(business)));
  }
  for (const auto &person : world.directory.value("people", nlohmann::json::array())) {
    // People without an email stay in the directory but get no identity user.
    if (person.contains("email")) world.identity.users.push_back(identity_user(person));
  }
  return world;
}

} // namespace

std::variant<World, std::string> load_world(const std::filesystem::path &data_folder) {
  try {
    return read_world(data_folder);
  } catch (const nlohmann::json::exception &error) {
    return "The demonstration data is incomplete: " + std::string(error.what());
  }
}

} // namespace orvik::dev
