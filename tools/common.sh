# Shared by the scripts in tools/: packages, build folders, Wine and the virtual display.
# shellcheck shell=bash

DELMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DELMO_BUILD=${DELMO_BUILD:-$DELMO_ROOT/build}
DELMO_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
                mingw-w64-x86-64-dev mingw-w64-i686-dev wine wine64 xvfb xauth googletest
                clang libclang-rt-14-dev python3 imagemagick zlib1g-dev file fonts-wine
                qemu-user-static g++-multilib libc6-dev-i386 lib32z1-dev)

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

delmo_wine64() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine64 || command -v wine; fi
}

# Installs the Debian packages that are missing (as root, or through sudo).
delmo_install_packages() {
  local missing=()
  for p in "${DELMO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Copies Wine's own fonts (Debian's fonts-wine puts them in Wine's data folder, where Wine does not
# look) into a prefix's C:\windows\Fonts, so Tahoma, MS Sans Serif and Marlett answer by their own
# names as on Windows instead of falling back to DejaVu Sans. Safe to run on every use.
delmo_prefix_fonts() {
  local prefix=$1 src
  for src in /usr/share/wine/fonts /usr/lib/wine/fonts; do
    [ -d "$src" ] || continue
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp -n "$src"/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
    return 0
  done
  echo "warning: Wine's fonts (package fonts-wine) were not found" >&2
}

# delmo_run_dir PREFIX: the folder of this run's state (working copy of the prefix, display,
# throwaway copies). The run is the parent of the calling script: ctest, or the tool script
# that calls wine-prefix up, wine-run and wine-prefix down itself.
delmo_run_dir() {
  echo "$1-runs/$PPID"
}

# delmo_build KIND [ninja targets...]: configures (once) and builds build/KIND,
# KIND being x86_64, i686, native (sanitized, with fuzz targets), native-release (benchmarks) or
# linux32 (the platform-free core as 32-bit x87 code, run under qemu-i386-static).
delmo_build() {
  local kind=$1; shift
  local dir=$DELMO_BUILD/$kind
  local args=(-G Ninja -S "$DELMO_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  case $kind in
    native) args+=(-DDELMO_NATIVE=ON -DDELMO_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
    native-release) args+=(-DDELMO_NATIVE=ON -DDELMO_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) ;;
    linux32) args+=(-DDELMO_NATIVE=ON -DDELMO_SANITIZE=OFF
                    -DCMAKE_TOOLCHAIN_FILE="$DELMO_ROOT/cmake/toolchain-linux32.cmake") ;;
    *) args+=(-DCMAKE_TOOLCHAIN_FILE="$DELMO_ROOT/cmake/toolchain-$kind.cmake") ;;
  esac
  [ -f "$dir/build.ninja" ] || cmake "${args[@]}" >/dev/null || return 1
  cmake --build "$dir" ${1:+--target "$@"}
}

# Runs a command with an X display: the current one, or a virtual one started for it.
delmo_with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
