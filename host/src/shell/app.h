#pragma once

#include "shell.h"

namespace orvik {

// Start-up: wires the commands into the shell, builds the window, fits it and runs the
// loop. Returns the process exit status; on failure the reason is on standard error.
// `after_load` lets tests and measurements act once the start page has loaded.
int run_app(Shell &shell, std::span<const EmbeddedFile> files, std::function<void(Shell &)> after_load = {});

} // namespace orvik
