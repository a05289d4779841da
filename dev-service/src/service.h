#pragma once

#include "clock.h"
#include "command_line.h"
#include "guarded.h"
#include "service_settings.h"
#include "test_hooks.h"
#include "world.h"

#include <string>
#include <vector>

namespace orvik::dev {

// The state of one running stand-in, shared by every request handler.
struct Service {
  Service(Options options_, ServiceSettings settings_, World world_)
      : options(std::move(options_)), settings(std::move(settings_)), world(std::move(world_)) {}

  Options options;
  ServiceSettings settings;
  std::string origin; // e.g. "http://127.0.0.1:8000", known once the port is bound
  std::vector<std::string> allowed_origins;
  Clock clock;
  Guarded<World> world;
  TestHooks hooks;
};

} // namespace orvik::dev
