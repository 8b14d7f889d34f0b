#!/usr/bin/env bash
# pyrelle-calc as a shell pipeline sees it: PYRELLE_CALC CASE
#   closed-pipe  a reader that stops early (| head) ends the run quietly, by SIGPIPE
#   signal       SIGINT, SIGTERM or SIGHUP during -o FILE leave FILE as it was, and no temporary
set -u
calc="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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
esac
