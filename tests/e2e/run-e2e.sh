#!/usr/bin/env bash
# Runs one end-to-end scenario on an X server of its own (no window manager):
#   run-e2e.sh input PROGRAM       a real click and real keys reach the window system's windows
#   run-e2e.sh clipboard PROGRAM   a registered clipboard format travels between two processes
#   run-e2e.sh designer PROGRAM    the main window inserts a button picked on the palette where the
#                                  design form is clicked, and the desktop shows it
#   run-e2e.sh designer-clipboard PROGRAM
#                                  one main window copies a button designed with the mouse, a
#                                  second process pastes it onto its own form and finds it there
#   run-e2e.sh designer-keys PROGRAM
#                                  the same with Ctrl+C and Ctrl+V typed on the design forms, and
#                                  the second desktop shows the pasted button
# Exit 0: passed; 1: failed; 77: Xvfb or xdotool missing (skipped).
set -u

scenario=${1:?scenario}
program=${2:?program}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (tools/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/fw-e2e.XXXXXX")
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    # Whatever does not end on TERM within a second is killed.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  local f
  for f in "$work"/*.log "$work"/*.err; do
    [ -f "$f" ] || continue
    echo "--- $(basename "$f")"
    cat "$f"
  done
  exit 1
}

# wait_for FILE PATTERN SECONDS: until a line of FILE matches the extended PATTERN.
wait_for() {
  local file=$1 pattern=$2 deadline=$((SECONDS + $3))
  while [ "$SECONDS" -le "$deadline" ]; do
    grep -Eq -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# The display number: Xvfb writes it to the descriptor once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
deadline=$((SECONDS + 10))
until grep -q '^[0-9]' "$work/display" 2>/dev/null && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; do
  [ "$SECONDS" -le "$deadline" ] || fail "Xvfb did not start"
  kill -0 "${pids[0]}" 2>/dev/null || fail "Xvfb ended at start"
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
# A sanitizer build also meets the X and D-Bus client libraries, which keep their connections'
# buffers for the whole process.
{
  [ -n "${LSAN_OPTIONS:-}" ] && sed -n 's/^.*suppressions=\([^:;]*\).*$/\1/p' <<<"$LSAN_OPTIONS" | xargs -r cat
  printf 'leak:libdbus-1.so\nleak:libxcb\nleak:libX11\nleak:libQt6XcbQpa.so\nleak:libQt6DBus.so\n'
} >"$work/lsan.supp" 2>/dev/null
export LSAN_OPTIONS="suppressions=$work/lsan.supp"

# start NAME ARGS...: the program in the background, its output in NAME.log.
start() {
  local name=$1
  shift
  "$program" "$@" >"$work/$name.log" 2>"$work/$name.err" &
  pids+=($!)
  last_pid=$!
}

# expect NAME PATTERN: the program's log gets the line within five seconds.
expect() {
  wait_for "$work/$1.log" "$2" 5 || fail "$1: no line matching '$2'"
}

# finish PID NAME: the program ends by itself with status 0 within five seconds.
finish() {
  local pid=$1 name=$2 deadline=$((SECONDS + 5))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -le "$deadline" ] || fail "$name did not end"
    sleep 0.05
  done
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name ended with status $status"
}

# send FILE WORD: hands a program a command; the file appears whole or not at all.
send() {
  printf '%s\n' "$2" >"$1.new" && mv "$1.new" "$1"
}

# probe NAME: a fresh line of that program's root pixels, in $pixels.
probe() {
  local before deadline=$((SECONDS + 5))
  before=$(grep -c '^pixels ' "$work/$1.log")
  send "$work/$1.cmd" probe
  until [ "$(grep -c '^pixels ' "$work/$1.log")" -gt "$before" ]; do
    [ "$SECONDS" -le "$deadline" ] || fail "$1: no answer to the probe"
    sleep 0.05
  done
  pixels=$(grep '^pixels ' "$work/$1.log" | tail -n1)
  [ "$pixels" != "pixels none" ] || fail "the desktop gave no picture"
}

# field NAME: the colour or count after NAME in $pixels.
field() {
  sed -n "s/^.* $1 \([0-9A-Fa-f]*\).*\$/\1/p" <<<"$pixels"
}

# shows_grid NAME: the empty root shows the grid's dots, also where the button will cover one.
shows_grid() {
  probe "$1"
  [ "$(field dot)" != "$(field back)" ] || fail "$1: the grid shows no dots: $pixels"
  [ "$(field inner)" = "$(field dot)" ] || fail "$1: the empty root shows no grid dot at 48 56: $pixels"
}

# shows_button NAME: the button at 40 48 covers the grid dot, and its caption and edge are drawn.
shows_button() {
  probe "$1"
  [ "$(field inner)" != "$(field dot)" ] || fail "$1: the grid dot still shows inside the button: $pixels"
  [ "$(field inner)" = "$(field face)" ] || fail "$1: the button's face does not cover the grid point: $pixels"
  [ "$(field caption)" -gt 0 ] || fail "$1: the button shows no caption: $pixels"
  [ "$(field edge)" != "$(field face)" ] || fail "$1: the button's edge is not drawn: $pixels"
}

# main NAME: starts the main window as NAME, reading commands from NAME.cmd; sets $px $py (the
# palette's TButton) and $dx $dy (a point of the design form).
main() {
  start "$1" "$work/$1.cmd"
  wait_for "$work/$1.log" '^ready ' 15 || fail "$1: the main window did not show"
  read -r _ _ px py _ dx dy < <(grep '^ready ' "$work/$1.log")
}

# insert_button NAME: picks TButton on the palette and clicks the design form at 45 53, which
# makes Button1 at the grid point above and to the left, with its default size, selected alone.
insert_button() {
  xdotool mousemove "$px" "$py" click 1
  expect "$1" '^armed TButton$'
  xdotool mousemove "$dx" "$dy" click 1
  expect "$1" '^component '
  grep -qx 'component Button1 TButton 40 48 75 25' "$work/$1.log" ||
    fail "$1: the new component: $(grep '^component ' "$work/$1.log")"
  expect "$1" '^selected Button1$'
  expect "$1" '^armed none$'
}

# quit NAME PID: the program ends when told, with status 0.
quit() {
  send "$work/$1.cmd" quit
  expect "$1" '^exit 0$'
  finish "$2" "$1"
}

case "$scenario" in
  input)
    start app window
    app=$last_pid
    expect app '^ready '
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Formwright E2E$' | head -n1)
    [ -n "$win" ] || fail "the desktop window did not appear"
    # The window system's window rectangle is the desktop window; with no window manager there is
    # no frame, so client coordinates are desktop-window coordinates.
    xdotool mousemove --window "$win" 40 50 click 1
    expect app '^WM_LBUTTONDOWN top 40 50$'
    xdotool mousemove --window "$win" 170 35 click 1
    expect app '^WM_LBUTTONDOWN child 10 15$'
    xdotool key a
    expect app '^WM_KEYDOWN top vk=65 scan=30 alt=0$'
    expect app '^WM_CHAR top 97$'
    xdotool key shift+b
    expect app '^WM_CHAR top 66$'
    xdotool key alt+x
    expect app '^WM_SYSKEYDOWN top vk=88 scan=45 alt=1$'
    # The picture: the top-level window's background and the child's colour on the X server.
    xdotool key g
    expect app '^pixels top FFFFFF child 4080C0$'
    # A popup: frameless and above everything (override-redirect), and the keys stay with the
    # window that had them.
    xdotool key p
    expect app '^popup shown active=top$'
    pop=$(timeout 10 xdotool search --sync --onlyvisible --name '^Formwright E2E popup$' | head -n1)
    [ -n "$pop" ] || fail "the popup's desktop window did not appear"
    xwininfo -id "$pop" | grep -q 'Override Redirect State: yes' || fail "the popup has a frame"
    xdotool key c
    expect app '^WM_CHAR top 99$'
    # Wheel up: one notch away from the user, to the focus window.
    xdotool click 4
    expect app '^WM_MOUSEWHEEL top 120$'
    # The desktop resizes the window: the window system hears it as its own resize.
    xdotool windowsize "$win" 400 300
    expect app '^WM_SIZE top 400 300$'
    xdotool key Escape
    expect app '^exit 0$'
    finish "$app" app
    ;;
  clipboard)
    start put clip-put
    put=$last_pid
    expect put '^ready put '
    sent=$(sed -n 's/^ready put //p' "$work/put.log")
    start get clip-get
    get=$last_pid
    expect get '^exit '
    finish "$get" get
    grep -qx "data $sent" "$work/get.log" || fail "the registered format did not arrive intact"
    grep -qx "text Grüße e2e" "$work/get.log" || fail "the text did not arrive"
    kill -0 "$put" 2>/dev/null || fail "the putting process ended early"
    ;;
  designer)
    main app
    app=$last_pid
    shows_grid app
    insert_button app
    shows_button app
    [ "$(grep -c '^component ' "$work/app.log")" -eq 1 ] || fail "more than one component was made"
    quit app "$app"
    ;;
  designer-clipboard | designer-keys)
    main copier
    copier=$last_pid
    insert_button copier
    if [ "$scenario" = designer-keys ]; then
      # The click that made the button left the keyboard with the design form.
      xdotool key ctrl+c
      expect copier '^clipboard holds 1$'
    else
      send "$work/copier.cmd" copy
      expect copier '^copied 1$'
    fi
    # The second program starts after the copy: the clipboard's owner is the first one, alive.
    main paster
    paster=$last_pid
    ! grep -q '^component ' "$work/paster.log" || fail "the second form is not empty"
    if [ "$scenario" = designer-keys ]; then
      shows_grid paster
      # A click on the empty form gives it the keys (the events arrive in order); with nothing
      # selected the paste goes onto the form.
      xdotool mousemove "$dx" "$dy" click 1
      xdotool key ctrl+v
      expect paster '^component '
      expect paster '^selected Button1$'
      shows_button paster
    else
      send "$work/paster.cmd" paste
      expect paster '^pasted '
      grep -qx 'clipboard registered 1 text 1' "$work/paster.log" ||
        fail "the clipboard's forms: $(grep '^clipboard registered' "$work/paster.log")"
      grep -qx 'pasted 1 Button1' "$work/paster.log" ||
        fail "the paste: $(grep '^pasted ' "$work/paster.log")"
    fi
    # The same name and place: the second form had neither taken.
    grep -qx 'component Button1 TButton 40 48 75 25' "$work/paster.log" ||
      fail "the pasted button: $(grep '^component ' "$work/paster.log")"
    kill -0 "$copier" 2>/dev/null || fail "the copying process ended early"
    quit paster "$paster"
    quit copier "$copier"
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
exit 0
