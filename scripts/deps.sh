# Installs the Debian packages kiertola needs, or says how. Sourced by run.sh, test.sh and scripts/fuzz.sh.
# Usage: kiertola_deps [test|fuzz]
kiertola_deps() {
    local packages="cmake ninja-build g++ pkg-config libsdl2-dev libtomlplusplus-dev libcli11-dev
        libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev console-setup-linux
        libhamlib-dev libhamlib-utils libcurl4-openssl-dev"
    if [ "${1:-}" = test ]; then
        # man-db renders the manual pages; dpkg-dev (dpkg-shlibdeps), file and
        # desktop-file-utils serve the Debian package and its check; tzdata
        # the time zones of the clock's tests; python3-sgp4 the verification
        # set of the SGP4 tests.
        packages="$packages xvfb xauth clang-format man-db dpkg-dev file desktop-file-utils tzdata python3-sgp4"
    elif [ "${1:-}" = fuzz ]; then
        packages="$packages clang libclang-rt-14-dev"
    fi
    local missing=""
    for p in $packages; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing
    else
        echo "kiertola needs these Debian packages:$missing"
        echo "Install them with:"
        echo "  sudo apt-get install -y --no-install-recommends$missing"
        exit 1
    fi
}
