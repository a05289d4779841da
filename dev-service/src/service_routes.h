#pragma once

#include "router.h"
#include "service.h"

namespace orvik::dev {

// The hosted service's endpoints under /v1/ that the console's sign-in and shared data use.
void add_service_routes(Router &router, Service &service);

} // namespace orvik::dev
