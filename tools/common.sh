# Shared by the scripts in tools/: packages, build folders, Wine and the virtual display.
# shellcheck shell=bash

DELMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DELMO_BUILD=${DELMO_BUILD:-$DELMO_ROOT/build}
DELMO_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
                mingw-w64-x86-64-dev mingw-w64-i686-dev wine wine64 xvfb xauth googletest
                clang libclang-rt-14-dev python3 imagemagick zlib1g-dev file fonts-wine
                qemu-user-static g++-multilib libc6-dev-i386 lib32z1-dev x11-utils locales)

export WINEDEBUG=-all
# No .NET, HTML engine or desktop menu entries: none is used, and each costs time (minutes
# under emulation).
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

# delmo_test_locale: what follows starts Wine under the tests' locale. Wine takes the user and
# system locale and the ANSI code page from the Unix locale: the tests run under US English
# (C.UTF-8, which every glibc has) whatever the shell's, or under DELMO_LOCALE (tr_TR.UTF-8 ...)
# for a test that names one, made once per prefix from the system's locale sources (package
# locales), beside the prefix, without touching the system.
delmo_test_locale() {
  unset LANG LANGUAGE LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LOCPATH
  export LC_ALL=C.UTF-8
  [ -n "${DELMO_LOCALE:-}" ] || return 0
  local dir=$DELMO_WINEPREFIX-locales new
  if [ ! -f "$dir/$DELMO_LOCALE/LC_CTYPE" ]; then
    mkdir -p "$dir"
    new=$(mktemp -d "$dir/.new.XXXXXX")
    # Warnings give exit code 1 with a usable locale; what counts is that it was written.
    localedef -i "${DELMO_LOCALE%%.*}" -f "${DELMO_LOCALE#*.}" "$new/$DELMO_LOCALE" >/dev/null 2>&1 || true
    [ -f "$new/$DELMO_LOCALE/LC_CTYPE" ] || { rm -rf "$new"; echo "no locale $DELMO_LOCALE (package locales)" >&2; return 1; }
    # Another test may have made it meanwhile: the first one made stays.
    mv -T "$new/$DELMO_LOCALE" "$dir/$DELMO_LOCALE" 2>/dev/null || true
    rm -rf "$new"
  fi
  export LOCPATH=$dir LC_ALL=$DELMO_LOCALE
}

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
  # The tools and CI run the tests: a missing GoogleTest fails here rather than skipping them.
  local args=(-G Ninja -S "$DELMO_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELMO_REQUIRE_TESTS=ON)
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

# The 32-bit Wine that runs the i686 build (wine32:i386), and the X libraries it uses beside the
# ones its package requires, the same as the 64-bit Wine has here, so both draw alike.
DELMO_WINE32=/usr/lib/wine/wine
DELMO_PACKAGES_32BIT=(wine32:i386 libxrender1:i386 libxcursor1:i386 libxi6:i386 libxrandr2:i386
                      libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386)

# delmo_use_wine32: what follows runs 32-bit Windows programs, in a 32-bit prefix. Under
# emulation Wine's crash handler (winedbg) cannot attach and hangs with the crashed process:
# 32-bit runs go without it, so a crash ends the process and fails its test at once.
delmo_use_wine32() {
  export DELMO_WINE=$DELMO_WINE32 WINEARCH=win32 WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe="
}
# The i686 build's tests come with DELMO_WINE set to the 32-bit Wine.
if [ "${DELMO_WINE:-}" = "$DELMO_WINE32" ]; then delmo_use_wine32; fi

# delmo_wine: the Wine loader of the build under test: DELMO_WINE when set (the i686 build's tests
# set the 32-bit one), else wine64.
delmo_wine() {
  if [ -n "${DELMO_WINE:-}" ]; then echo "$DELMO_WINE"; else delmo_wine64; fi
}

# delmo_setup_32bit: makes this machine run 32-bit Windows programs, idempotently: the i386
# architecture and 32-bit Wine, and, where the kernel does not run 32-bit x86 code itself,
# binfmt_misc mounted and qemu-i386-static registered for 32-bit x86 ELF files (flag F: the
# interpreter is opened now, so it serves in every mount namespace). Debian's qemu-user-static
# registers no i386 entry on amd64, which it counts as native. Where the machine refuses (no
# root, no binfmt_misc) it says why in one line on stderr and returns 1.
delmo_setup_32bit() {
  local sudo="" entry=/proc/sys/fs/binfmt_misc/qemu-i386 missing=() p
  if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then sudo="sudo -n"
    elif delmo_wine32_runs; then return 0
    else echo "32-bit: not set up: needs root for 32-bit Wine and binfmt_misc" >&2; return 1
    fi
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386 || return 1
  for p in "${DELMO_PACKAGES_32BIT[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    { $sudo apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; } ||
      { echo "32-bit: not set up: 32-bit Wine could not be installed" >&2; return 1; }
  fi
  # No qemu entry and 32-bit Wine starts: the kernel runs 32-bit code itself.
  if [ ! -e "$entry" ] && delmo_wine32_runs; then return 0; fi
  delmo_setup_fast_qemu "$sudo" || return 1
  if [ ! -f /proc/sys/fs/binfmt_misc/register ]; then
    $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
      { echo "32-bit: not set up: binfmt_misc cannot be mounted here" >&2; return 1; }
  fi
  # An entry made before qemu was replaced still runs the old one (flag F holds its file open).
  if [ -e "$entry" ] && [ -n "$DELMO_QEMU_REPLACED" ]; then echo -1 | $sudo tee "$entry" >/dev/null; fi
  if [ ! -e "$entry" ]; then
    # An i386 ELF executable or shared object: 32-bit class, little-endian, machine 3.
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
      $sudo tee /proc/sys/fs/binfmt_misc/register >/dev/null 2>&1 ||
      { echo "32-bit: not set up: qemu-i386-static could not be registered with binfmt_misc" >&2; return 1; }
  elif ! grep -qx enabled "$entry"; then
    echo 1 | $sudo tee "$entry" >/dev/null
  fi
  delmo_wine32_runs || { echo "32-bit: not set up: 32-bit Wine does not start even through qemu-i386" >&2; return 1; }
}

# delmo_setup_fast_qemu SUDO: qemu-i386 of version 8.1 or later. Before that, qemu looked up
# every page of a mapping one by one, and a 32-bit Wine process, which reserves most of its
# address space at start, took over a minute of CPU to start (a new 32-bit prefix 20 minutes);
# qemu 10 starts it in under a second. Debian 12 has the newer one in its backports.
DELMO_QEMU_REPLACED=""
delmo_setup_fast_qemu() {
  local sudo=$1 version codename
  version=$(qemu-i386-static --version 2>/dev/null | sed -n '1s/.*version \([0-9]*\.[0-9]*\).*/\1/p')
  if [ -n "$version" ] && printf '8.1\n%s\n' "$version" | sort -V -C; then return 0; fi
  # shellcheck disable=SC1091
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ "$codename" != bookworm ]; then
    echo "32-bit: not set up: qemu-i386 ${version:-(none)} is older than 8.1 and this system has no known newer one" >&2
    return 1
  fi
  echo "Installing qemu-user-static from bookworm-backports (qemu-i386 ${version:-(none)} is too slow for Wine)"
  { echo "deb http://deb.debian.org/debian bookworm-backports main" |
      $sudo tee /etc/apt/sources.list.d/delmo-bookworm-backports.list >/dev/null &&
    $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      -t bookworm-backports qemu-user-static >/dev/null; } ||
    { echo "32-bit: not set up: qemu-user-static could not be installed from bookworm-backports" >&2; return 1; }
  DELMO_QEMU_REPLACED=1
}

# True when 32-bit Wine starts here (natively or through binfmt_misc).
delmo_wine32_runs() {
  [ -x "$DELMO_WINE32" ] && timeout 300 "$DELMO_WINE32" --version >/dev/null 2>&1
}
