#!/usr/bin/env bash
# scripts/common.sh's installer, with apt and dpkg stood in for: it asks apt for the missing packages of the groups
# asked and for no others, says one line when apt succeeds and shows all that apt said when it fails.
#
# usage: install_test.sh PROJECT_DIR
source "$1/scripts/common.sh"

stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
export STUBS=$stubs
PATH=$stubs/bin:$PATH
mkdir -p "$stubs/bin" "$stubs/scripts"
cat >"$stubs/bin/dpkg-query" <<'EOF'
#!/bin/sh
# dpkg-query --show --showformat=FORMAT PACKAGE
grep -qx "$3" "$STUBS/installed" && echo installed
exit 0
EOF
cat >"$stubs/bin/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$STUBS/apt"
if [ -e "$STUBS/broken" ]; then
    echo "E: Unable to locate package cc"
    exit 100
fi
[ "$1" = install ] || exit 0
echo "0 upgraded, 7 newly installed, 0 to remove and 0 not upgraded."
echo "After this operation, 12.3 MB of additional disk space will be used."
EOF
cat >"$stubs/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
chmod +x "$stubs/bin/"*

real_packages=$(grep -Ev '^(#|$)' scripts/packages.txt)
every_group=$(packages_of build screen test check)
cd "$stubs"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# install GROUP...: runs the installer; its output goes to $stubs/out and $stubs/err, apt's arguments to $stubs/apt.
install() {
    rm -f apt
    install_missing_packages "$@" >out 2>err
}

cat >scripts/packages.txt <<'EOF'
# The packages of a project.

# build: the compiler
cc
make

# test: the server and the test library
postgresql
gtest
EOF
printf '%s\n' make postgresql >installed

install build test || fail "a successful install failed: $(cat err)"
[[ $(tail -n 1 apt) == 'install -q -y --no-install-recommends cc gtest' ]] || fail "apt was asked for $(tail -n 1 apt)"
[[ $(cat out) == 'Installing cc gtest: done: 7 packages with their dependencies, 12.3 MB.' ]] ||
    fail "a successful install said $(cat out)"

printf '%s\n' cc make postgresql >installed
install build || fail "nothing to install failed"
[[ ! -e apt && ! -s out ]] || fail "with nothing missing apt ran or it said $(cat out)"

install build check && fail "an unknown group was accepted"
[[ ! -e apt && $(cat err) == 'scripts/packages.txt has no group check' ]] || fail "an unknown group said $(cat err)"

touch broken
install test && fail "a failed install succeeded"
grep -qx 'E: Unable to locate package cc' err || fail "a failed install did not show apt's output: $(cat err)"
rm broken

# The real list: every package is in a group, and the demo's groups bring no server and no checker.
[[ $every_group == "$real_packages" ]] || fail "packages.txt has packages outside its groups"
for package in postgresql clang clang-tidy libgtest-dev; do
    grep -qx "$package" <(cd "$1" && packages_of build screen) && fail "the demo installs $package"
done

((failures == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$failures"
