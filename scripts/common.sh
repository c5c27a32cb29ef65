# Sourced by the scripts beside it: stops at the first failure and works from the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# packages_of GROUP...: the packages of those groups of scripts/packages.txt, one a line.
packages_of() {
    awk -v asked=" $* " '
        /^# [a-z]+:/ { group = substr($2, 1, length($2) - 1); known[group] = 1; next }
        /^(#|$)/ { next }
        group == "" { complain($0 " is in no group") }
        index(asked, " " group " ") { print }
        END {
            count = split(asked, groups, " ")
            for (i = 1; i <= count; i++)
                if (!(groups[i] in known)) complain("has no group " groups[i])
            exit failed
        }
        function complain(what) { print "scripts/packages.txt " what > "/dev/stderr"; failed = 1 }' scripts/packages.txt
}

# install_missing_packages GROUP...: installs what is missing of those groups. It says one line, or all that apt said
# when the install fails.
install_missing_packages() {
    local package missing=() wanted
    wanted=$(packages_of "$@") || return 1
    for package in $wanted; do
        dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    if ((EUID != 0)) && ! command -v sudo >/dev/null; then
        echo "Installing ${missing[*]} needs root or sudo" >&2
        return 1
    fi
    local log
    log=$(mktemp)
    # The update comes first, so that sudo asks for a password, if at all, before the line below starts.
    as_root apt-get update -q >"$log" 2>&1 || { show_and_remove "$log"; return 1; }
    # The server is only for the tests, each of which makes a throwaway cluster: installing it must not make one that
    # starts at every boot.
    [[ " ${missing[*]} " != *" postgresql "* ]] || as_root sh -c 'mkdir -p /etc/postgresql-common/createcluster.d &&
        echo "create_main_cluster = false" >/etc/postgresql-common/createcluster.d/no-main-cluster.conf'

    printf 'Installing %s: ' "${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -q -y --no-install-recommends "${missing[@]}" \
        >>"$log" 2>&1 || { show_and_remove "$log"; return 1; }
    local count size
    count=$(grep -Eo '[0-9]+ newly installed' "$log" | grep -Eo '^[0-9]+' | tail -n 1) || count=?
    size=$(sed -En 's/^After this operation, (.+) of additional disk space will be used\.$/\1/p' "$log") || true
    printf 'done: %s packages with their dependencies%s.\n' "$count" "${size:+, $size}"
    rm -f "$log"
}

# show_and_remove LOG: what a failed install said.
show_and_remove() {
    printf 'apt failed:\n' >&2
    cat "$1" >&2
    rm -f "$1"
}

# build PRESET [TARGET...]: configures and builds; the caller installs the packages first.
build() {
    local preset=$1
    shift
    cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

# with_postgresql [PG_VIRTUALENV OPTION]... COMMAND...: runs a command beside a server that lasts as long as it does.
with_postgresql() {
    # The caller's own connection settings must not lead to a real server.
    unset "${!PG@}"
    pg_virtualenv -t -c --locale=C.UTF-8 "$@"
}
