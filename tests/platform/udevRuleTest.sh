#!/usr/bin/env bash
# The udev rule that lets the operator open USB-to-DMX interfaces:
#   install  - the install step ./run takes (tools/udev-rule.sh) puts the rule
#              into the folder it is given, once: a second run leaves it as it
#              is, a changed copy is put right again.
#   parse    - udev itself reads the shipped rule without a complaint
#              (udevadm test, in a private mount namespace whose only rules
#              folder holds the rule); fails without udevadm, which
#              tools/deps.sh installs; skipped, with the reason, only where
#              a user who is not root is refused a private mount namespace
#              (root refused one fails: tests never skip as root).
# Usage: udevRuleTest.sh <install|parse> <source folder>
set -uo pipefail
what=$1
src=$2
rule=$src/resources/udev/60-varneldmx-ftdi.rules
. "$(dirname "$0")/../support/scriptTest.sh"

case $what in
install)
  target=$work/rules.d
  # CI runs without a terminal: the step must never ask.
  out=$(VARNEL_UDEV_RULES_DIR=$target "$src/tools/udev-rule.sh" </dev/null 2>&1) || fail "first run failed: $out"
  cmp -s "$rule" "$target/60-varneldmx-ftdi.rules" || fail "the rule was not installed into $target"
  [ "$(ls -A "$target" | wc -l)" -eq 1 ] || fail "the folder holds more than the rule: $(ls -A "$target")"
  echo "$out" | grep -q "Installing the udev rule" || fail "the first run did not say what it installed: $out"

  touch -d '2001-01-01 00:00:00' "$target/60-varneldmx-ftdi.rules"
  before=$(stat -c %Y "$target/60-varneldmx-ftdi.rules")
  out=$(VARNEL_UDEV_RULES_DIR=$target "$src/tools/udev-rule.sh" </dev/null 2>&1) || fail "second run failed: $out"
  [ -z "$out" ] || fail "the second run did something: $out"
  [ "$(stat -c %Y "$target/60-varneldmx-ftdi.rules")" = "$before" ] || fail "the second run wrote the rule again"

  echo '# edited by hand' >>"$target/60-varneldmx-ftdi.rules"
  VARNEL_UDEV_RULES_DIR=$target "$src/tools/udev-rule.sh" </dev/null >/dev/null 2>&1 || fail "third run failed"
  cmp -s "$rule" "$target/60-varneldmx-ftdi.rules" || fail "a changed copy was not replaced"
  echo "install: ok"
  ;;
parse)
  # tools/deps.sh installs udev: without it the machine is not set up.
  command -v udevadm >/dev/null || fail "udevadm is not installed (Debian package udev; tools/deps.sh installs it)"
  unshare -m --propagation private true 2>/dev/null ||
    refused "no private mount namespace can be made here (unshare -m refused), so udev cannot be pointed at a private rules folder"
  mkdir -p "$work/rules.d" "$work/empty"
  cp "$rule" "$work/rules.d/"
  # udevadm test reads the fixed rules folders: inside the namespace the
  # folder of the rule stands in for /etc's, the others are empty. Any
  # network device serves as the event; the rule file is read whatever the
  # device.
  device=$(ls -d /sys/class/net/* 2>/dev/null | head -1)
  [ -n "$device" ] || fail "no network device in /sys/class/net to run udevadm test on"
  log=$work/udevadm.log
  unshare -m --propagation private sh -c '
    mount --bind "$1" /etc/udev/rules.d || exit 90
    for d in /usr/lib/udev/rules.d /lib/udev/rules.d /usr/local/lib/udev/rules.d /run/udev; do
      [ -d "$d" ] && { mount -t tmpfs none "$d" || exit 90; }
    done
    udevadm test --action=add "$2"' sh "$work/rules.d" "$device" >"$log" 2>&1
  rc=$?
  [ $rc -ne 90 ] || refused "the rules folders cannot be replaced inside the namespace (mount refused)"
  grep -q "Reading rules file: /etc/udev/rules.d/60-varneldmx-ftdi.rules" "$log" ||
    fail "udevadm did not read the rule (exit $rc): $(cat "$log")"
  # udev reports every problem of a rules file as "<file>:<line> <message>".
  if grep -E "60-varneldmx-ftdi\.rules:[0-9]+" "$log"; then fail "udev complains about the rule"; fi
  echo "parse: ok"
  ;;
*)
  fail "unknown check $what"
  ;;
esac
