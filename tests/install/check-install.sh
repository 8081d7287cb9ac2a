#!/usr/bin/env bash
# The installed tree: `cmake --install` into a staging root (DESTDIR) under a prefix of its own
# holds the programs, their data, the desktop entry, the metainfo, the icons, the manual pages, the
# shell completion and the documentation; the desktop files pass their validators, every manual
# page renders without warnings, the completion offers the options, and the installed converter,
# run from another folder, converts the bundled example into a valid package.
#
#   check-install.sh CMAKE BUILD_DIR SOURCE_DIR SHARED_DIR APP_ID
set -uo pipefail
cmake=$1 build=$2 source=$3 shared=$4 app_id=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

if ! DESTDIR=$work/root "$cmake" --install "$build" --prefix /opt/tessaly > "$work/install.log" 2>&1; then
    cat "$work/install.log"
    exit 1
fi
root=$work/root/opt/tessaly

expected=(
    bin/tessaly bin/tessaly-convert bin/updrift
    share/tessaly/tessaly.conf "share/tessaly/Res/Operation manual/manual.html"
    share/tessaly/Res/Icons/128.png share/tessaly/Res/Updrift/LEFTMAINPIC.png
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/tessaly.1 share/man/man1/tessaly-convert.1 share/man/man1/updrift.1
    share/bash-completion/completions/tessaly-convert
    share/doc/tessaly/README.md share/doc/tessaly/manual.html
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done
# Nothing lies beside the programs but the programs.
extra=$(find "$root/bin" -mindepth 1 ! -name tessaly ! -name tessaly-convert ! -name updrift)
[ -z "$extra" ] || fail "more than the programs in bin/: $extra"

desktop-file-validate "$root/share/applications/$app_id.desktop" > "$work/desktop" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop")"
grep -qx 'MimeType=application/pdf;' "$root/share/applications/$app_id.desktop" || fail "the desktop entry opens no PDF files"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" > "$work/metainfo" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/metainfo")"

for page in "$root"/share/man/man1/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page")
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    grep -q '^NAME' "$work/page" || fail "$(basename "$page") renders no NAME section"
done

offered=$(bash -c 'source "$1"; COMP_WORDS=(tessaly-convert --j); COMP_CWORD=1; _tessaly_convert; echo "${COMPREPLY[*]}"' \
    _ "$root/share/bash-completion/completions/tessaly-convert")
[ "$offered" = --json ] || fail "completion of --j offers '$offered'"

mkdir -p "$work/elsewhere"
if (cd "$work/elsewhere" && "$root/bin/tessaly-convert" -o "$work/out" "$source/examples/sample.pdf" > "$work/converted" 2> "$work/stderr"); then
    pptx=$(head -n 1 "$work/converted")
    "$shared/tools/validate-pptx" "$pptx" > "$work/validate" 2>&1 || fail "invalid package: $(head -c 300 "$work/validate")"
else
    fail "the installed tessaly-convert failed: $(cat "$work/stderr")"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "installed tree complete and valid"
