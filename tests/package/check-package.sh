#!/usr/bin/env bash
# The Debian package: scripts/package makes it from the build, its control file names the shared
# libraries and the run-time packages as dependencies, and the converter unpacked from it (without
# installing anything) converts the bundled example into a valid package.
#
#   check-package.sh SOURCE_DIR BUILD_DIR SHARED_DIR
set -uo pipefail
source=$1 build=$2 shared=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

deb=$("$source/scripts/package" "$build") || exit 1
echo "package: $deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in poppler-data fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-noto-cjk \
               fonts-urw-base35 xdg-utils libc6 libgtk-3-0 libcurl4; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done

dpkg-deb -x "$deb" "$work/root"
[ -f "$work/root/usr/share/applications/com.kestrane.Tessaly.desktop" ] || fail "no desktop entry in the package"
mkdir -p "$work/elsewhere"
if (cd "$work/elsewhere" && "$work/root/usr/bin/tessaly-convert" -o "$work/out" "$source/examples/sample.pdf" > "$work/converted" 2> "$work/stderr"); then
    pptx=$(head -n 1 "$work/converted")
    "$shared/tools/validate-pptx" "$pptx" > "$work/validate" 2>&1 || fail "invalid package: $(head -c 300 "$work/validate")"
else
    fail "the unpacked tessaly-convert failed: $(cat "$work/stderr")"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "package made, its dependencies listed, its converter works"
