/*
 * Opens an address by starting the platform opener as a separate process, with no console window
 * and without waiting for it. Each argument is converted from UTF-8 to UTF-16, then quoted so that
 * the child's C runtime splits the command line back into the same words.
 */
#include "browser_opener.h"

#include <windows.h>

namespace orvik {

namespace {

std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  // The first call, with no output buffer, only measures how many UTF-16 units the text needs.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

// Quotes one argument the way the C runtime splits a command line back into arguments.
std::wstring quoted(const std::wstring &argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote. For a\"b the quote gets 1*2+1 = 3 backslashes, giving
    // a\\\"b; elsewhere they pass through unchanged.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

} // namespace

std::vector<std::string> opener_arguments(std::string_view url) {
  return {"rundll32", "url.dll,FileProtocolHandler", std::string(url)};
}

bool spawn_detached(std::span<const std::string> arguments) {
  if (arguments.empty()) return false;
  std::wstring command_line;
  for (const auto &argument : arguments) {
    if (!command_line.empty()) command_line.push_back(L' ');
    command_line += quoted(widen(argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  // Closing both handles only releases them; the opener keeps running.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

} // namespace orvik
