#pragma once

#include "identity_state.h"
#include "outbox.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace orvik::dev {

// Everything the service holds in memory. Reset by reloading the demonstration data.
struct World {
  // people (ids, display names), organizations, memberships (user, organization, role), plans
  nlohmann::json directory;
  std::map<std::string, nlohmann::json> businesses; // by organisation id
  nlohmann::json new_business;                      // what a newly created business starts with
  IdentityState identity;
  Outbox outbox;
};

std::variant<World, std::string> load_world(const std::filesystem::path &data_folder);

} // namespace orvik::dev
