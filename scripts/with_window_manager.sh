#!/usr/bin/env bash
# with_window_manager.sh COMMAND...: runs COMMAND on the X server of DISPLAY with
# openbox managing its windows, and stops openbox afterwards.
set -uo pipefail
openbox >/dev/null 2>&1 &
wm=$!
# The manager takes the screen once it has selected the root window's events;
# wait for that (at most 10 s) so the command starts under it.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
