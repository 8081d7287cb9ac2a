#!/usr/bin/env bash
# End-to-end check of the recognition of scanned pages on scans made here from corpus pages: a page
# rendered at 150 dpi and one at 300 dpi turned by 1.5 degrees, each wrapped as an image-only PDF.
# Every page must be recognised (its --json entry carries "ocr"), and the slides' words must find at
# least MIN_RECALL of the original page's words (pdftotext), counted as multisets.
#
#   scanned-pages.sh TESSALY_CONVERT SHARED_DIR
set -euo pipefail
program=$1
corpus=$2/corpus
python=/usr/bin/python3  # Debian's, with python3-pil (img2pdf needs it too)
readonly MIN_RECALL=0.93
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# report-text-1 page 1 at 150 dpi; paper-twocolumn-1 page 2 at 300 dpi, turned.
pdftoppm -r 150 -gray -f 1 -l 1 -singlefile "$corpus/report-text-1.pdf" "$work/report"
img2pdf --imgsize 150dpi -o "$work/report-scan150.pdf" "$work/report.pgm"
pdftoppm -r 300 -gray -f 2 -l 2 -singlefile "$corpus/paper-twocolumn-1.pdf" "$work/paper"
"$python" - "$work/paper.pgm" "$work/paper-turned.png" <<'EOF'
import sys
from PIL import Image
Image.open(sys.argv[1]).rotate(1.5, resample=Image.BICUBIC, fillcolor=255).save(sys.argv[2], dpi=(300, 300))
EOF
img2pdf -o "$work/paper-turned300.pdf" "$work/paper-turned.png"

status=0
check() {  # check SCAN ORIGINAL PAGE
    local scan=$1 original=$2 page=$3 out=$work/out-${1##*/}
    mkdir -p "$out"
    "$program" -q --json -o "$out" "$scan" > "$out/result.json"
    pdftotext -f "$page" -l "$page" "$original" "$out/original.txt"
    local pptx
    pptx=$(find "$out" -name '*.pptx' | head -n 1)
    if ! "$python" - "$out/result.json" "$out/original.txt" "$pptx" "$MIN_RECALL" "${scan##*/}" <<'EOF'; then status=1; fi
import json, re, sys, zipfile
from collections import Counter
result, original, pptx, floor, name = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5]
pages = json.load(open(result))["per_page"]
if not all("ocr" in p and p["ocr"]["words"] > 0 for p in pages):
    sys.exit("FAIL %s: a page was not recognised: %s" % (name, pages))
want = Counter(open(original, encoding="utf-8").read().split())
xml = zipfile.ZipFile(pptx).read("ppt/slides/slide1.xml").decode("utf-8")
got = Counter(" ".join(re.findall(r"<a:t>([^<]*)</a:t>", xml)).replace("&amp;", "&").split())
recall = sum((want & got).values()) / sum(want.values())
print("%s %s: word recall %.3f" % ("ok  " if recall >= floor else "FAIL", name, recall))
sys.exit(0 if recall >= floor else 1)
EOF
}
check "$work/report-scan150.pdf" "$corpus/report-text-1.pdf" 1
check "$work/paper-turned300.pdf" "$corpus/paper-twocolumn-1.pdf" 2
exit $status
