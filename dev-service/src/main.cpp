/*
 * Starts the local service. It parses the command line with default port 8000 and the default data
 * and web folders. It loads settings.json and the world from the data folder, then binds to the
 * loopback address and serves until the listener stops. A bad command line exits with 2 after the
 * usage text, and a load or bind failure exits with 1.
 */
#include "command_line.h"
#include "cross_origin.h"
#include "service.h"
#include "service_server.h"

#include <iostream>
#include <memory>
#include <vector>

namespace {

// Drops argv[0], the program name.
std::vector<std::string_view> arguments_of(int argc, char **argv) { return {argv + 1, argv + argc}; }

} // namespace

int main(int argc, char **argv) {
  using namespace orvik::dev;
  const auto arguments = arguments_of(argc, argv);
  const auto parsed = parse_command_line(arguments, Options{8000, ORVIK_DEFAULT_DATA, ORVIK_DEFAULT_WEB_ROOT, false});
  if (const auto *error = std::get_if<std::string>(&parsed)) {
    std::cerr << *error << "\n" << usage;
    return 2;
  }
  const Options options = std::get<Options>(parsed);

  auto settings = load_service_settings(options.data / "settings.json");
  if (const auto *error = std::get_if<std::string>(&settings)) {
    std::cerr << *error << "\n";
    return 1;
  }
  auto world = load_world(options.data);
  if (const auto *error = std::get_if<std::string>(&world)) {
    std::cerr << *error << "\n";
    return 1;
  }

  // The Service lives on the heap until main returns, outlasting the server that is given a
  // reference to it.
  const auto service = std::make_unique<Service>(options, std::get<ServiceSettings>(std::move(settings)),
                                                 std::get<World>(std::move(world)));
  httplib::Server server;
  // Only this machine may reach the stand-in.
  const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1") : options.port;
  // An explicit port is bound here; for port 0 the binding already happened above.
  if (options.port != 0 && !server.bind_to_port("127.0.0.1", port)) {
    std::cerr << "Cannot listen on 127.0.0.1:" << port << ": is something else using it?\n";
    return 1;
  }
  if (port < 0) {
    std::cerr << "Cannot listen on 127.0.0.1.\n";
    return 1;
  }
  // The origin and allowed origins are set only once the port is known, so they name the port
  // actually bound.
  service->origin = "http://127.0.0.1:" + std::to_string(port);
  service->allowed_origins = console_origins(port);
  install(server, *service);

  std::cout << "ORVIK ONE local service on " << service->origin << "/" << (options.test_hooks ? " with test hooks" : "")
            << std::endl;
  // httplib answers on its thread pool; the world behind the service is guarded.
  return server.listen_after_bind() ? 0 : 1;
}
