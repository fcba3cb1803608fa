#!/usr/bin/env bash
# Pictures of the input and output card pages' tabs and of the main window in both
# languages, drawn on a virtual X display, into docs/: scripts/page-shots.sh [BUILD_DIR]
# The main window is also pictured maximised on a laptop's 1366 × 768 screen under a
# window manager (openbox, installed through scripts/deps.sh shots), title bar included:
# docs/main-window-1366-english.png and docs/main-window-1366-chinese.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target page-shots
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tools/page-shots" "$root/data" "$root/docs"

"$root/scripts/deps.sh" shots
# openbox runs beside the program on the same display and ends with it; the program starts
# once openbox has announced itself on the root window (at most five seconds).
# shellcheck disable=SC2016  # the inner script expands its own arguments
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
    openbox >/dev/null 2>&1 &
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    "$0" --screen "$1" "$2"
    status=$?
    kill %1 2>/dev/null || true
    exit $status' "$build/tools/page-shots" "$root/data" "$root/docs"
