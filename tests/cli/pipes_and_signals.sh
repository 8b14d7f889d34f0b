#!/usr/bin/env bash
# pyrelle-calc as a shell pipeline sees it: PYRELLE_CALC CASE
#   closed-pipe  a reader that stops early (| head) ends the run quietly, by SIGPIPE
#   signal       SIGINT, SIGTERM or SIGHUP during -o FILE leave FILE as it was, and no temporary
#   sigkill      SIGKILL during -o FILE: FILE as it was, and no temporary file left beside it
#   nohup        under nohup, SIGHUP does not end the run: the whole output is written
#   closed-stderr with standard error closed (2>&-), no message goes into the -o file
#   max-errors   a --max-errors stop is a run cut short: exit 2, and the -o file kept
set -u
calc="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Fails unless the folder holds only out.csv (no temporary file left behind).
only_out() {
    left=$(ls -A "$work" | grep -v '^out.csv$' || true)
    [ -z "$left" ] || { echo "$1 left: $left"; exit 1; }
}

rows() {
    echo "dry-bulb,rh,hour,sky"
    yes "30,50,12 Noon,Sunny" | head -n "$1"
}

case "$2" in
closed-pipe)
    rows 300000 | "$calc" airport 2>"$work/err" | head -n 1 >"$work/first"
    status=${PIPESTATUS[1]}
    [ "$status" -eq 141 ] || { echo "exit status $status, not 141 (SIGPIPE)"; exit 1; }
    [ ! -s "$work/err" ] || { echo "said:"; cat "$work/err"; exit 1; }
    grep -q '^dry-bulb,rh,hour,sky,wet-bulb-c' "$work/first" || { echo "no header"; exit 1; }
    ;;
signal)
    for signal in INT TERM HUP; do
        echo precious >"$work/out.csv"
        # Rows, then an input that stays open: the run waits for more.
        { rows 5000; sleep 1.5; } | "$calc" airport -o "$work/out.csv" 2>/dev/null &
        pid=$!
        sleep 0.5
        kill -s "$signal" "$pid"
        wait "$pid"
        [ "$(cat "$work/out.csv")" = precious ] || { echo "SIG$signal: out.csv replaced"; exit 1; }
        left=$(ls "$work" | grep -v '^out.csv$' | grep -v '^err$' | grep -v '^first$' || true)
        [ -z "$left" ] || { echo "SIG$signal left: $left"; exit 1; }
    done
    ;;
sigkill)
    # Only a file system with unnamed files (O_TMPFILE) can promise nothing is left.
    if ! python3 -c 'import os, sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY))' \
        "$work" 2>/dev/null; then
        echo "skipped: $work has no O_TMPFILE"
        exit 0
    fi
    echo precious >"$work/out.csv"
    { rows 5000; sleep 1.5; } | "$calc" airport -o "$work/out.csv" 2>/dev/null &
    pid=$!
    sleep 0.5
    kill -s KILL "$pid"
    wait "$pid"
    [ "$(cat "$work/out.csv")" = precious ] || { echo "SIGKILL: out.csv replaced"; exit 1; }
    only_out SIGKILL
    ;;
nohup)
    echo precious >"$work/out.csv"
    { rows 5000; sleep 1.5; } | nohup "$calc" airport -o "$work/out.csv" 2>/dev/null &
    pid=$!
    sleep 0.5
    kill -s HUP "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || { echo "under nohup, SIGHUP: exit status $status, not 0"; exit 1; }
    lines=$(wc -l <"$work/out.csv")
    [ "$lines" -eq 5001 ] || { echo "under nohup, SIGHUP: $lines lines, not 5001"; exit 1; }
    only_out nohup
    ;;
closed-stderr)
    # A column passed through and a refused row: two messages, with nowhere to go.
    { echo "id,dry-bulb,rh,hour,sky"; echo "1,30,50,12 Noon,Sunny"; echo "2,x,50,12 Noon,Sunny"; } |
        "$calc" airport -o "$work/out.csv" 2>&-
    status=$?
    [ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
    if grep -q 'pyrelle-calc' "$work/out.csv"; then
        echo "messages in out.csv:"; cat "$work/out.csv"; exit 1
    fi
    lines=$(wc -l <"$work/out.csv")
    [ "$lines" -eq 3 ] || { echo "out.csv has $lines lines, not 3:"; cat "$work/out.csv"; exit 1; }
    only_out closed-stderr
    ;;
max-errors)
    echo precious >"$work/out.csv"
    { echo "dry-bulb,rh,hour,sky"; for i in 1 2 3 4; do echo "30,50,12 Noon,Sunny"; echo "x,50,12 Noon,Sunny"; done; } |
        "$calc" airport --max-errors 2 -o "$work/out.csv" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || { echo "exit status $status, not 2"; exit 1; }
    [ "$(cat "$work/out.csv")" = precious ] || { echo "out.csv replaced"; exit 1; }
    grep -q 'stopped at the refused row number 2 (--max-errors)' "$work/err" ||
        { echo "said:"; cat "$work/err"; exit 1; }
    ;;
*)
    echo "no case $2"
    exit 1
    ;;
esac
