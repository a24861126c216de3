# Shared set-up for ./ksdemo and ./run-tests: installs the Debian packages the
# build and the tests use, then configures and builds incrementally.
# Sourced, not run.

KS_PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-data console-setup-linux
hershey-fonts-data libgtest-dev googletest libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm
xvfb xauth xdotool x11-utils x11-apps"

ks_missing_packages() {
  local missing=""
  for p in $KS_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo "$missing"
}

ks_install() {
  local missing
  missing=$(ks_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq $missing >/dev/null || { echo "apt-get failed" >&2; return 1; }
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
