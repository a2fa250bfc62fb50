#!/usr/bin/env bash
# Races a knowledge-base update (or its undo) against a second command on a copy of the
# prepared program folder, as a user would who runs the tool twice at once, and counts how
# the races end: the installed edition torn (neither the old one nor the new one whole), a
# success reported without the new edition installed, and a command that failed.
#
#   bench/folder_race.sh [RUNS] [TOOL]     (defaults: 40 runs, build/bin/exorvex)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
tool=$(realpath "${2:-build/bin/exorvex}")
program=build/program
[ -d "$program/OpzioneH" ] || { echo "prepare the program folder first (scripts/setup)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program/." "$work/base"
cd "$work/base"
"$tool" kb pack --to "$work/disco" >/dev/null
# The installed edition differs from the disk's: its database lacks the last record.
truncate -s -4814 OpzioneH/DBmain.rnd
cd "$work"

edition() {
    if [ -d "$1/OpzioneH" ]; then
        (cd "$1/OpzioneH" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)
    else
        echo "no OpzioneH"
    fi
}
disk_edition=$(cd "$work/disco/OpzioneH" && find . -type f ! -name Manifesto.agg -print0 | sort -z | xargs -0 sha256sum | sha256sum)
old_edition=$(edition base)

race() { # name, first command…, --, second command…
    local name=$1
    shift
    local first=() second=()
    while [ "$1" != "--" ]; do first+=("$1"); shift; done
    shift
    second=("$@")
    local torn=0 false_success=0 first_failed=0 second_failed=0
    for ((i = 0; i < runs; i++)); do
        rm -rf run && cp -a base run
        if [ "${first[1]}" = "undo-update" ]; then
            (cd run && "$tool" kb update --from "$work/disco" >/dev/null 2>&1)
        fi
        local before
        before=$(edition run)
        set +e
        (cd run && "$tool" "${first[@]}" >/dev/null 2>&1) &
        local a=$!
        (cd run && "$tool" "${second[@]}" >/dev/null 2>&1) &
        local b=$!
        wait $a; local sa=$?
        wait $b; local sb=$?
        set -e
        (cd run && "$tool" kb stats >/dev/null 2>&1) || true
        local after
        after=$(edition run)
        local expected=$disk_edition
        [ "${first[1]}" = "undo-update" ] && expected=$old_edition
        if [ "$after" != "$before" ] && [ "$after" != "$expected" ]; then torn=$((torn + 1)); fi
        if [ ! -f run/OpzioneH/DBmain.rnd ]; then torn=$((torn + 1)); fi
        if [ $sa -eq 0 ] && [ "$after" != "$expected" ]; then false_success=$((false_success + 1)); fi
        [ $sa -eq 0 ] || first_failed=$((first_failed + 1))
        [ $sb -eq 0 ] || second_failed=$((second_failed + 1))
    done
    printf '| %s | %d | %d | %d | %d | %d |\n' "$name" "$runs" "$torn" "$false_success" \
        "$first_failed" "$second_failed"
}

echo "| race | runs | torn | success reported, change missing | first failed | second failed |"
echo "|---|--:|--:|--:|--:|--:|"
race "kb update with kb stats" kb update --from "$work/disco" -- kb stats
race "kb undo-update with kb stats" kb undo-update -- kb stats
race "kb update with subject list" kb update --from "$work/disco" -- subject list --archive BASE
