# Sourced by the scripts beside it: stops at the first failure and works from the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local package missing=()
    while read -r package; do
        dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
            missing+=("$package")
    done < <(grep -Ev '^(#|$)' scripts/packages.txt)
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    install_missing_packages
    cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

# with_postgresql [PG_VIRTUALENV OPTION]... COMMAND...: runs a command beside a server that lasts as long as it does.
with_postgresql() {
    # The caller's own connection settings must not lead to a real server.
    unset "${!PG@}"
    pg_virtualenv -t -c --locale=C.UTF-8 "$@"
}
