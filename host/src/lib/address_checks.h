#pragma once

#include <string_view>

namespace orvik {

// Only a Google authorisation address of one of the identity service's project hosts.
bool is_allowed_sign_in_url(std::string_view url, std::string_view project_domain);

// Only an address on Stripe's checkout or billing page host, with a path and no white space or quotes.
bool is_allowed_payment_url(std::string_view url, std::string_view checkout_host, std::string_view billing_host);

} // namespace orvik
