# Shared set-up for ./ksdemo and ./run-tests: installs the Debian packages the
# build (and, for ./run-tests, the tests) use, then configures and builds incrementally.
# Sourced, not run.

# What building and running the program needs (./ksdemo).
KS_PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-data console-setup-linux
hershey-fonts-data"
# What the tests, benchmarks and fuzz targets need beside it (./run-tests).
KS_TEST_PACKAGES="libgtest-dev googletest libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm
xvfb xauth xdotool xclip x11-utils x11-xkb-utils x11-apps man-db dpkg tmux desktop-file-utils clang-tidy
clang-format"

# ks_missing_packages [tests]
ks_missing_packages() {
  local missing="" wanted=$KS_PACKAGES
  [ "${1:-}" = tests ] && wanted="$wanted $KS_TEST_PACKAGES"
  for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo "$missing"
}

# ks_install [tests]: installs what is missing (with the test packages when asked),
# showing apt-get's own progress.
ks_install() {
  local missing
  missing=$(ks_missing_packages "${1:-}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update || true
    apt-get install -y $missing || { echo "apt-get failed" >&2; return 1; }
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y$missing" >&2
    return 1
  fi
}

# ks_configure DIR [cmake options...]
ks_configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# ks_build DIR [targets...]
ks_build() {
  local dir=$1; shift
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}
