#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
#   scripts/deps.sh           what building, testing and running need
#   scripts/deps.sh manual    also the tools that rebuild the user manuals (pandoc, weasyprint)
#   scripts/deps.sh package   also what checking the Debian package needs (lintian)
#   scripts/deps.sh shots     also the window manager of scripts/page-shots.sh (openbox, xprop)
#   scripts/deps.sh fuzz      also what scripts/fuzz.sh needs (clang with libFuzzer and
#                             its sanitizers)
# Groups combine: scripts/deps.sh manual package.
set -euo pipefail

# The end-to-end test of the desktop program runs it on a virtual display and types
# its shortcuts with xdotool. dpkg-dev gives dpkg-shlibdeps, which the package build uses
# to declare the libraries the program needs, and dpkg-buildflags, whose hardening flags
# the package's executables are built with. test.sh lints every shell script with
# the Debian package shellcheck.
packages=(cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev
          qt6-base-dev qt6-base-dev-tools libgl-dev fonts-wqy-microhei xvfb xdotool xauth
          poppler-utils dpkg-dev xdg-utils qt6-translations-l10n shellcheck socat
          libcpp-httplib-dev nlohmann-json3-dev ser2net curl python3)
# Qt's own texts (buttons of message boxes, the file dialog, context menus) come in the
# program's language from Qt's translations (qt6-translations-l10n).
# The manual test reads the shipped PDFs with pdftotext (poppler-utils); Help opens them
# with xdg-open (xdg-utils). Only rebuilding the PDFs needs pandoc and weasyprint, so they
# come with the optional "manual" group; lintian comes with "package". The end-to-end
# tests talk to the program's local socket with socat, a client nobody here wrote.
# The HTTP with JSON service is served by cpp-httplib and reads JSON with nlohmann-json;
# the end-to-end tests call it with curl and drive the local socket from Python as well.
# ser2net, the serial device server of small Linux boxes, stands between the end-to-end
# tests and kov-sim's pseudo-terminal so that network ports (raw TCP and RFC 2217) are
# tested against a server nobody here wrote.
for group in "$@"; do
    case "$group" in
        manual) packages+=(pandoc weasyprint fonts-dejavu-core) ;;
        package) packages+=(lintian) ;;
        shots) packages+=(openbox x11-utils) ;;
        fuzz) packages+=(clang libclang-rt-14-dev) ;;
        *) echo "deps.sh: unknown group '$group' (known: manual, package, shots, fuzz)" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# Another apt or dpkg run holds the lock: wait for it instead of failing.
for attempt in $(seq 12); do
    if "${sudo_cmd[@]}" apt-get update -q &&
       DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q \
           --no-install-recommends "${missing[@]}"; then
        exit 0
    fi
    echo "apt-get failed (attempt $attempt); retrying in 10 s"
    sleep 10
done
exit 1
