# Shared by scripts/run and scripts/test: sourced, not run.
# Installs the Debian packages the build needs, only those that are missing.

set -euo pipefail

# The repository's top folder.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Build tools, Qt 6 (Widgets, Test, moc; brings libgl-dev for Qt6Gui's CMake
# config and the offscreen platform plugin), libjpeg, the Chinese fonts the
# forms are drawn with (Noto Serif CJK is the Song face, whose Latin letters
# and digits cannot be mistaken for each other), MPFR (extended precision
# where the hardware has none, and the decimal logarithm), GMP (found through
# pkg-config) for the tests' exact number reference, Qt's own Chinese
# translation (the texts of Qt's standard buttons and menus), and the validators of
# the desktop entry and the AppStream metainfo. The session test runs the
# program in a real X session (Xvfb, the openbox window manager, xprop,
# xdotool for the keys) on a private D-Bus session with the accessibility bus
# (dbus-run-session, at-spi2-core) and reads it back with pyatspi; the
# screenshots are taken with ImageMagick's import.
PACKAGES=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev libjpeg-dev libmpfr-dev libgmp-dev libzip-dev
    fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei fonts-dejavu-core
    qt6-translations-l10n
    desktop-file-utils appstream
    xvfb openbox x11-utils xdotool dbus dbus-daemon at-spi2-core python3-pyatspi imagemagick
)

is_installed() {
    [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == *" ok installed" ]]
}

# install_missing [packages...]: the given packages, or the build's.
install_missing() {
    local wanted=("$@")
    ((${#wanted[@]})) || wanted=("${PACKAGES[@]}")
    local missing=() pkg
    for pkg in "${wanted[@]}"; do
        is_installed "$pkg" || missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-remove "${missing[@]}"
}

# as_root COMMAND...: runs it as root, through sudo when needed.
as_root() {
    if ((EUID == 0)); then
        "$@"
        return
    fi
    command -v sudo >/dev/null || {
        echo "error: '$*' needs root; run as root or install sudo" >&2
        exit 1
    }
    sudo "$@"
}

# configure BUILD_DIR [cmake options...]
configure() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
}
