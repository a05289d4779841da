#pragma once

#include "service.h"

#include <httplib.h>

namespace orvik::dev {

// Sets up every route, the CORS preflight, the test hooks, the console's files and the JSON
// answers for errors, so that no request ever gets an HTML error page.
void install(httplib::Server &server, Service &service);

} // namespace orvik::dev
