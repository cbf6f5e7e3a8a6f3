#!/usr/bin/env bash
# tools/deps.sh against a package database of its own (dpkg-query, apt-get
# and sudo replaced on PATH): it installs exactly the packages that are not
# installed, counting one removed with its configuration files left behind
# as missing, does nothing when all are there, and --list prints the list.
# Usage: depsScriptTest.sh <source folder>
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
# The fake database: pulseaudio removed (configuration files kept), jackd2
# never installed, everything else installed.
cat > "$work/bin/dpkg-query" <<'SH'
#!/bin/sh
for p; do :; done
case $p in
  pulseaudio) printf 'config-files' ;;
  jackd2) echo "dpkg-query: no packages found matching $p" >&2; exit 1 ;;
  *) printf 'installed' ;;
esac
SH
printf '#!/bin/sh\necho "$@" >> "%s/apt.log"\n' "$work" > "$work/bin/apt-get"
printf '#!/bin/sh\n[ "$1" = -n ] && shift\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*

out=$(PATH="$work/bin:$PATH" "$src/tools/deps.sh" </dev/null 2>&1) || fail "deps.sh failed: $out"
install=$(grep '^install ' "$work/apt.log") || fail "nothing was installed: $(cat "$work/apt.log" 2>/dev/null)"
installed=$(echo "$install" | tr ' ' '\n' | grep -v '^-' | grep -vx install | sort | tr '\n' ' ')
[ "$installed" = "jackd2 pulseaudio " ] || fail "installed '$installed', expected 'jackd2 pulseaudio '"

# All installed: no package manager run at all.
sed -i 's/config-files/installed/; s/exit 1/printf installed/' "$work/bin/dpkg-query"
rm -f "$work/apt.log"
PATH="$work/bin:$PATH" "$src/tools/deps.sh" </dev/null >/dev/null 2>&1 || fail "deps.sh failed with everything installed"
[ ! -e "$work/apt.log" ] || fail "the package manager ran with everything installed: $(cat "$work/apt.log")"

# --list: the packages, one a line, and nothing installed.
list=$(PATH="$work/bin:$PATH" "$src/tools/deps.sh" --list) || fail "--list failed"
echo "$list" | grep -qx qml6-module-qtqml-workerscript || fail "--list lacks the WorkerScript module: $list"
[ "$(echo "$list" | grep -c ' ')" -eq 0 ] || fail "--list prints more than one name a line"
[ ! -e "$work/apt.log" ] || fail "--list ran the package manager"
echo "deps.sh checks passed"
