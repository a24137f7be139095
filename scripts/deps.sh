# Debian packages the project builds with; sourced by ./test and ./run.
VORKANT_PACKAGES=(
  cmake g++ ninja-build pkg-config
  libicu-dev libfmt-dev libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n
  fonts-dejavu-core libcsv-dev
  libgtest-dev libgmock-dev libbenchmark-dev libreoffice-calc-nogui
  desktop-file-utils help2man librsvg2-bin dpkg-dev file
  libmuparser-dev libmimalloc-dev
)

# Installs what dpkg does not report as installed; refreshes the package lists only then.
ensure_packages() {
  local missing=()
  for p in "${VORKANT_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
