#!/bin/sh
# Without a display the host cannot make its window: it must say so and exit with 101.
host="$1"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$host" 2>&1 >/dev/null)
status=$?
expected="ORVIK ONE could not start: no display is available for the window"
if [ "$status" -ne 101 ]; then echo "exit status $status, expected 101"; exit 1; fi
if [ "$err" != "$expected" ]; then printf 'standard error was:\n%s\n' "$err"; exit 1; fi
echo "start failure reported as expected"
