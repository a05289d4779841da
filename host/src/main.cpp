/*
 * Runs the app in the platform's shell with the console's embedded files and returns its exit
 * status.
 */
#include "app.h"

int main() {
  auto shell = orvik::make_platform_shell();
  return orvik::run_app(*shell, orvik::console_files());
}
