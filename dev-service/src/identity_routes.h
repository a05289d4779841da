#pragma once

#include "router.h"
#include "service.h"

namespace orvik::dev {

// The identity service's endpoints under /auth/v1/ that the console's identity client uses.
void add_identity_routes(Router &router, Service &service);

} // namespace orvik::dev
