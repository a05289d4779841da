#pragma once

#include "router.h"
#include "service.h"

namespace orvik::dev {

// Start-up configuration, the person and their businesses, sign-up, development sign-in, the tour,
// plan and billing, and product accounts.
void add_account_routes(Router &router, Service &service);

} // namespace orvik::dev
