# Installs the Debian packages Quindra needs, only those that are missing. Sourced by
# run.sh and test.sh; works as root or through sudo, without questions.

QUINDRA_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqcustomplot-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format clang-tidy libclang-rt-14-dev
  fonts-dejavu-core xvfb xauth xdotool imagemagick socat
  dpkg-dev file desktop-file-utils
  mosquitto mosquitto-clients libmosquitto-dev qtkeychain-qt6-dev openssl
  ser2net qt6-l10n-tools
)

quindra_install_deps() {
  local missing=() pkg
  for pkg in "${QUINDRA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      echo "Missing packages: ${missing[*]}; run as root or install sudo." >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  quindra_apt_get "${sudo[@]}" -- update -q
  quindra_apt_get "${sudo[@]}" -- install -y -q --no-install-recommends "${missing[@]}"
}

# Runs apt-get (after an optional "sudo" and "--"). While another apt or dpkg holds one of the
# package manager's locks (an automatic update after boot, a software centre), it says so and
# waits for that one to finish, at most ten minutes, instead of failing at once. apt-get's own
# wait (DPkg::Lock::Timeout) covers neither the lists lock of "apt-get update" nor, with -q,
# says that it waits; a refused lock leaves nothing done, so the command is simply tried again.
QUINDRA_APT_LOCK_WAIT=600
quindra_apt_get() {
  local sudo=()
  while [ "$1" != "--" ]; do
    sudo+=("$1")
    shift
  done
  shift
  local errors waited=0 status
  errors="$(mktemp)"
  while :; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$errors" || status=$?
    if [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$errors" &&
      [ "$waited" -lt "$QUINDRA_APT_LOCK_WAIT" ]; then
      if [ "$waited" -eq 0 ]; then
        grep 'Could not get lock' "$errors" | sed 's/^E: //' >&2
        echo "Another program is installing or updating packages; waiting for it to finish" \
          "(at most $((QUINDRA_APT_LOCK_WAIT / 60)) minutes)." >&2
      elif [ $((waited % 60)) -eq 0 ]; then
        echo "Still waiting for the package manager's lock ($((waited / 60)) min)." >&2
      fi
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}
