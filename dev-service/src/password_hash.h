#pragma once

#include <string>
#include <string_view>

namespace orvik::dev {

// Stored form: "pbkdf2-sha256$<iterations>$<salt, base64url>$<hash, base64url>".
std::string hash_password(std::string_view password, int iterations);

bool password_matches(std::string_view stored, std::string_view password);

} // namespace orvik::dev
