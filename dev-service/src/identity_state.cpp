/*
 * Looks things up in the identity state and counts recent attempts in a sliding window; each find
 * returns a pointer into its vector, or nullptr when nothing matches.
 */
#include "identity_state.h"

#include <algorithm>

namespace orvik::dev {

std::size_t Attempts::recent(const std::string &key, std::int64_t now_ms, std::int64_t window_ms) {
  // operator[] creates an empty deque for an unseen key, so asking about a key records it with no
  // attempts.
  auto &times = by_key[key];
  // note appends in time order, so pruning from the front removes every time at or before the
  // window edge: window 60000 at now 100000 drops 40000 and keeps 40001.
  while (!times.empty() && times.front() <= now_ms - window_ms)
    times.pop_front();
  return times.size();
}

// A linear scan where the first match wins; the pointer lasts only until the vector changes.
IdentityUser *IdentityState::user_by_id(const std::string &id) {
  const auto it = std::find_if(users.begin(), users.end(), [&](const auto &u) { return u.id == id; });
  return it == users.end() ? nullptr : &*it;
}

IdentityUser *IdentityState::user_by_email(const std::string &email) {
  const auto it = std::find_if(users.begin(), users.end(), [&](const auto &u) { return u.email == email; });
  return it == users.end() ? nullptr : &*it;
}

Session *IdentityState::session_by_id(const std::string &id) {
  const auto it = std::find_if(sessions.begin(), sessions.end(), [&](const auto &s) { return s.id == id; });
  return it == sessions.end() ? nullptr : &*it;
}

} // namespace orvik::dev
