#!/usr/bin/env bash
# Every fenced fragment of docs/framework.md stands word for word in one of the examples'
# files, so the guide shows only code that is built and run by the tests. Shell
# fragments (```sh) are commands to type, not code, and are left out.
set -u
: "${KS_SOURCE_DIR:?}"
guide=$KS_SOURCE_DIR/docs/framework.md
mapfile -t sources < <(find "$KS_SOURCE_DIR/examples" -type f | sort)
[ ${#sources[@]} -gt 0 ] || { echo "FAIL [guide]: no examples" >&2; exit 1; }

failed=0 checked=0 in_block=0 lang="" block="" start=0 n=0
while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    if [ $in_block = 0 ] && [[ $line == '```'* ]]; then
        in_block=1 lang=${line#'```'} block="" start=$n
    elif [ $in_block = 1 ] && [ "$line" = '```' ]; then
        in_block=0
        [ "$lang" = sh ] && continue
        checked=$((checked + 1))
        found=0
        for f in "${sources[@]}"; do
            [[ $(<"$f") == *"$block"* ]] && { found=1; break; }
        done
        if [ $found = 0 ]; then
            echo "FAIL [guide]: the fragment at docs/framework.md:$start is in no example:" >&2
            printf '%s\n' "$block" >&2
            failed=1
        fi
    elif [ $in_block = 1 ]; then
        block+=${block:+$'\n'}$line
    fi
done <"$guide"
[ $in_block = 0 ] || { echo "FAIL [guide]: a fence at line $start is never closed" >&2; exit 1; }
[ $checked -gt 0 ] || { echo "FAIL [guide]: no fragments found" >&2; exit 1; }
[ $failed = 0 ] && echo "all $checked fragments of the guide are in the examples"
exit $failed
