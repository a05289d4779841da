#pragma once

#include "router.h"
#include "service.h"

namespace orvik::dev {

// Endpoints under /test-hooks/ for end-to-end tests; installed only with --test-hooks.
void add_test_hook_routes(Router &router, Service &service);

} // namespace orvik::dev
