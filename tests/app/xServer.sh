# Sourced: requireTools TOOL... fails the run, saying what to do, unless
# every tool named is installed. startXServer SIZE DIR starts a private X server (Xvfb) of SIZE
# (such as 1366x768), its log in DIR, and sets xpid and DISPLAY. Xvfb takes
# a display number no other server holds and writes it to the descriptor
# given (-displayfd), so servers started side by side never meet on one
# display: a number picked by looking (xvfb-run -a) can be taken by two at
# once, and a test then drew on another test's screen or found none.
# The server is not reset when its last client leaves (-noreset): what one
# client of a run set on it stays for the next.
requireTools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: run tools/deps.sh" >&2; exit 1; }
  done
}
startXServer() {
  local size=$1 dir=$2
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -auth /dev/null >"$dir/xvfb.log" 2>&1 &
  xpid=$!
  exec 3>&-
  for _ in $(seq 1 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xpid" 2>/dev/null || { cat "$dir/xvfb.log" >&2; return 1; }
    sleep 0.05
  done
  [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
  # The server answers on its display before anything is started on it.
  for _ in $(seq 1 100); do
    xprop -root >/dev/null 2>&1 && return 0
    kill -0 "$xpid" 2>/dev/null || { cat "$dir/xvfb.log" >&2; return 1; }
    sleep 0.05
  done
  echo "Xvfb took no client on $DISPLAY" >&2
  return 1
}
