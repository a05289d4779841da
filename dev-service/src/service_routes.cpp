/*
 * Installs the account routes, then the front-desk routes, on the same router and service.
 */
#include "service_routes.h"

#include "account_routes.h"
#include "front_desk_routes.h"

namespace orvik::dev {

void add_service_routes(Router &router, Service &service) {
  add_account_routes(router, service);
  add_front_desk_routes(router, service);
}

} // namespace orvik::dev
