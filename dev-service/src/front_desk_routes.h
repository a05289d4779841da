#pragma once

#include "router.h"
#include "service.h"

namespace orvik::dev {

// The day, calls, approvals and their decisions, drafting runs, connections, the pause and the
// office drafts.
void add_front_desk_routes(Router &router, Service &service);

} // namespace orvik::dev
