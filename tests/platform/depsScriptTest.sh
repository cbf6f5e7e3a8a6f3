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
install=$(grep -E '(^| )install ' "$work/apt.log") || fail "nothing was installed: $(cat "$work/apt.log" 2>/dev/null)"
installed=$(echo "$install" | tr ' ' '\n' | grep -v '^-' | grep -vx install | sort | tr '\n' ' ')
[ "$installed" = "jackd2 pulseaudio " ] || fail "installed '$installed', expected 'jackd2 pulseaudio '"

# All installed: no package manager run at all.
sed -i 's/config-files/installed/; s/exit 1/printf installed/' "$work/bin/dpkg-query"
rm -f "$work/apt.log"
PATH="$work/bin:$PATH" "$src/tools/deps.sh" </dev/null >/dev/null 2>&1 || fail "deps.sh failed with everything installed"
[ ! -e "$work/apt.log" ] || fail "the package manager ran with everything installed: $(cat "$work/apt.log")"

# The package manager busy elsewhere: the set-up says it waits, tries again
# and installs; apt-get itself is told to wait for the dpkg lock. The fake
# refuses the first call for the lock, as apt-get update does at once.
sed -i 's/>&2; printf installed/>\&2; exit 1/' "$work/bin/dpkg-query"
cat > "$work/bin/apt-get" <<SH
#!/bin/sh
n=\$(cat "$work/calls" 2>/dev/null || echo 0); echo \$((n + 1)) > "$work/calls"
if [ "\$n" -lt "\${LOCKED_CALLS:-1}" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2; exit 100
fi
if [ -n "\${BROKEN:-}" ]; then echo "E: Unable to locate package jackd2" >&2; exit 100; fi
echo "\$@" >> "$work/apt.log"
SH
chmod +x "$work/bin/apt-get"
out=$(PATH="$work/bin:$PATH" "$src/tools/deps.sh" </dev/null 2>&1) || fail "deps.sh failed while the lock was held once: $out"
echo "$out" | grep -q 'Waiting for the package manager.*held by process 4242' || fail "deps.sh did not say it waits: $out"
grep -q '^-oDPkg::Lock::Timeout=[1-9][0-9]* install ' "$work/apt.log" || fail "apt-get was not told to wait for the lock: $(cat "$work/apt.log")"
[ "$(cat "$work/calls")" -eq 3 ] || fail "expected update refused once, then update and install: $(cat "$work/calls") calls"

# Any other failure ends the set-up at once, and so does a lock held past
# the wait's end.
rm -f "$work/apt.log" "$work/calls"
BROKEN=1 LOCKED_CALLS=0 PATH="$work/bin:$PATH" "$src/tools/deps.sh" </dev/null >/dev/null 2>&1 && fail "deps.sh went on after apt-get failed"
[ "$(cat "$work/calls")" -eq 1 ] || fail "deps.sh tried again after a failure that was not the lock"
rm -f "$work/calls"
VARNEL_APT_LOCK_WAIT=0 LOCKED_CALLS=9 PATH="$work/bin:$PATH" "$src/tools/deps.sh" </dev/null >/dev/null 2>&1 && fail "deps.sh went on with the lock still held"
[ "$(cat "$work/calls")" -eq 1 ] || fail "deps.sh kept trying past the end of its wait"
rm -f "$work/apt.log"

# --list: the packages, one a line, and nothing installed.
list=$(PATH="$work/bin:$PATH" "$src/tools/deps.sh" --list) || fail "--list failed"
echo "$list" | grep -qx qml6-module-qtqml-workerscript || fail "--list lacks the WorkerScript module: $list"
[ "$(echo "$list" | grep -c ' ')" -eq 0 ] || fail "--list prints more than one name a line"
[ ! -e "$work/apt.log" ] || fail "--list ran the package manager"
echo "deps.sh checks passed"
