#pragma once

#include <string_view>

namespace orvik::dev {

// Whether a PKCE code verifier answers the challenge made with `method` ("s256" or "plain", any case).
bool verifier_matches(std::string_view verifier, std::string_view challenge, std::string_view method);

bool is_known_challenge_method(std::string_view method);

} // namespace orvik::dev
