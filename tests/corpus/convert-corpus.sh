#!/usr/bin/env bash
# End-to-end check on the shared corpus: every PDF either converts into a package that passes the
# validator with one slide per page (encrypted files with the user password of MANIFEST.tsv), or,
# when the PDF core cannot open it, fails with exit status 1, exactly one line on standard error
# and no .pptx left behind. Nothing may crash or hang.
#
#   convert-corpus.sh TESSALY_CONVERT SHARED_DIR
set -uo pipefail
program=$1
shared=$2
corpus=$shared/corpus
validate=$shared/tools/validate-pptx
timeout_s=600
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }

while IFS=$'\t' read -r file _ _ pages _ _ password; do
    [ -f "$corpus/$file" ] || continue
    out=$work/${file%.pdf}
    mkdir -p "$out"
    args=(-o "$out")
    user=$(sed -n 's/.*user=\([^ ]*\).*/\1/p' <<<"$password")
    if [ -n "$user" ]; then
        printf '%s\n' "$user" > "$work/password"
        args+=(--password-file "$work/password")
    fi
    timeout "$timeout_s" "$program" "${args[@]}" "$corpus/$file" > "$work/stdout" 2> "$work/stderr" < /dev/null
    code=$?
    packages=$(find "$out" -name '*.pptx' | wc -l)
    if [ "$code" -eq 0 ]; then
        pptx=$(head -n 1 "$work/stdout")
        if [ ! -f "$pptx" ]; then fail "$file" "exit 0 but no package at '$pptx'"; continue; fi
        if ! "$validate" --fail-on-skip "$pptx" > "$work/validate" 2>&1; then
            fail "$file" "invalid package: $(head -c 300 "$work/validate")"; continue
        fi
        slides=$(unzip -Z1 "$pptx" | grep -c '^ppt/slides/slide[0-9]*\.xml$')
        expected=${pages%% *}
        if [[ "$expected" =~ ^[0-9]+$ ]] && [ "$slides" -ne "$expected" ]; then
            fail "$file" "$slides slides for $expected pages"; continue
        fi
        echo "ok   $file: $slides slides"
    elif [ "$code" -eq 1 ]; then
        lines=$(wc -l < "$work/stderr")
        if [ "$lines" -ne 1 ]; then fail "$file" "exit 1 with $lines lines on stderr"; continue; fi
        if [ "$packages" -ne 0 ]; then fail "$file" "exit 1 but a .pptx was left"; continue; fi
        echo "ok   $file: refused ($(cat "$work/stderr"))"
    else
        fail "$file" "exit status $code: $(head -c 300 "$work/stderr")"; continue
    fi
    passed=$((passed + 1))
done < <(tail -n +2 "$corpus/MANIFEST.tsv")

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
