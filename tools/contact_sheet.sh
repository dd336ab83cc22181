#!/usr/bin/env bash
# contact_sheet.sh: export every code-type name of the command line with example
# data, as EPS and as PDF, render each page at 300 dpi and build labelled
# contact sheets to look at (a developer's tool; nothing reads its output).
#
#   tools/contact_sheet.sh [OUT] [LUDMARK]
#
# OUT      the folder to fill (default /tmp/ludmark_sheets); it is emptied first
# LUDMARK  the command line to run (default build/ludmark)
#
# Writes OUT/eps/*, OUT/pdf/* (the exports), OUT/png/* (renderings),
# OUT/sheet-eps-N.png and OUT/sheet-pdf-N.png (about twenty a sheet), and
# OUT/report.txt: one line a code type with what the export wrote and, when a
# readback tool is given in $READBACK (a command that prints what a barcode
# reader decodes from FILE), what it decoded.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/ludmark_sheets}
lud=${2:-$here/build/ludmark}
per_sheet=${PER_SHEET:-20}
dpi=${DPI:-300}
[ -x "$lud" ] || { echo "no executable $lud" >&2; exit 2; }
for tool in gs pdftoppm montage; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out/eps" "$out/pdf" "$out/png"

# NAME|DATA (DATA may hold MAIN|ADDON).  The data is valid for the type's
# fixed length and character set; a few types come twice, with an add-on.
cases() {
    cat <<'EOF'
EAN-UCC 13|501234567890
EAN Presscode|501234567890
Halfords|501234567890
EAN 13 No Arrow|501234567890
Lwood|501234567890
Zerana|501234567890
Debenhams|501234567890
Philip Morris 13|501234567890
EAN 13|501234567890
EAN 13|501234567890|12
EAN 13|501234567890|52495
GS1 13|501234567890
ISBN -OCRB|030640615|90000
ISBN-13|9780306406157
ISBN-13-10|030640615
ISBN -OCRA|030640615
ISMN|979060102303
ISSN -OCRB|03178470|01
ISSN -NoText|03178470|01
ISSN -OCRA|03178470|01
ISSN Text Below Addon|03178470|01
EAN-UCC 8|9638507
WH Smith 6 digit|12345
EAN 8 No Arrows|9638507
Wickes 8|9638507
EAN 8|9638507
GS1 8|9638507
ITF|1234567890123
ITF-UCC|1234567890123
IKEA|12345678901234
ITF NC HALLMARK|12345678901234
ITF ICELAND|1234567890123
ITF ICELAND 3551|1234567890123
ITF Industrial|1234567890123
ITF NC|12345678901234
ITF NC 2.0|12345678901234
ITF NC 2.2|12345678901234
ITF NC 3.0|12345678901234
Next|1234567890
Accessorize|1234567890
Accessorize12|1234567890
ITF 14|1234567890123
GS1 14|1234567890123
Code 128|HELLO123
Code 128 NC|HELLO123
CIP13|3400912345678
Code 39|CODE39
Code 39 NC|CODE39
Code 39 SS|CODE39
Code 39 SS NC|CODE39
LOGMARS|CODE39
Code 32|A12345678
PZN7|PZN-1234567
PZN8|PZN-12345678
CIP7|123456
HIBC39|A123BJC5D6E71
DutchPharma|1234567890123
PortuPharma|1234567
Code 39 Full Ascii|Code39 abc
GS1 14 As GS1 128|1234567890123
SSCC 14|1234567890123
SSCC 18 As GS1 128|12345678901234567
EAN 128|(01)09501101020917(10)AB12
GS1 128|(01)09501101020917(10)AB12
Codabar|123456
Small EAN|1234567
UPC A Old Style|01234567890
GAP|01234567890
UPC A American|01234567890
UPC A|01234567890
UPC A|01234567890|12345
UPC 12|03600029145
GS1 12|01234567890
UPCA-UPC12-UCC12|01234567890
UPC E|01234500006
UPC E|01234500006|12
UPC E 8 Digit|0123456
SICK|1234
M&S BEL|1234567890123456789
M&S HGBSL|1234567890123456789
ITF6 NoCheck|123456
M&S Shoe|1234567890
M&S Shoe O|1234567890
M&S T&B|1234567890
M&S T&B O|1234567890
MS 7A|1234567
MS 7B|1234567
MS 7C|1234567
Laetus|1234567
Laetus Standard|1234567
Code 11|123-45
PLESSEY NC|12345
PLESSEY|12345
2 OF 5 A|123456
2 OF 5 B|123456
2 OF 5 Matrix|123456
DUN 16|123456789012345
ITF Ethel Austin|1234567890
MotherCare 13|501234567890
MotherCare|501234567890
MC|501234567890
MCare|501234567890
Plus Code|501234567890
Code 93 NC|CODE93
Code 93|CODE93
Royal Mail|SN34RD1A
KIX|2500GG30250
ZIP 4+|123456789
FIM|A
MSI NC|123456
MSI|123456
Belg MSI|123456
Telepen|TELEPEN
Databar 14|0950110153000
DataBar 14 Truncated|0950110153000
DataBar Limited|0950110153000
DataBar Expanded|(01)09501101530003(10)AB12
DataBar 14 Stacked|0950110153000
Databar 14 Stacked Omnidirectional|0950110153000
GS1 Databar Coupon Code|8110106141416543213500110000310123196000
CIPDatamaxtrix|3400912345678
DataMatrix|LUDMARK42
GS1 DataMatrix|(01)09501101020917(10)AB12
QRCode|https://example.org
Aztec|LUDMARK42
Code One|LUDMARK42
EOF
}

report=$out/report.txt
: >"$report"
declare -a eps_pngs=() eps_labels=() pdf_pngs=() pdf_labels=()
n=0
while IFS= read -r line; do
    [ -z "$line" ] && continue
    name=${line%%|*}
    data=${line#*|}
    n=$((n + 1))
    tag=$(printf '%03d' "$n")
    label="$name  [$data]"
    for kind in eps pdf; do
        dir=$out/$kind/$tag
        mkdir -p "$dir"
        written=$("$lud" make --reset --type "$name" --data "$data" --save "$kind" --folder "$dir" 2>"$dir/stderr")
        status=$?
        file=$(printf '%s\n' "$written" | head -1)
        png=$out/png/$tag-$kind.png
        result="exit $status"
        if [ -n "$file" ] && [ -f "$file" ]; then
            if [ "$kind" = eps ]; then
                gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r"$dpi" \
                    -sOutputFile="$png" "$file" 2>"$dir/render" || result="$result, render failed"
            else
                pdftoppm -r "$dpi" -png -singlefile "$file" "${png%.png}" 2>"$dir/render" ||
                    result="$result, render failed"
            fi
            if [ -n "${READBACK:-}" ]; then
                read=$("$READBACK" "$file" 2>/dev/null | head -1)
                result="$result, reads \"${read}\""
            fi
        else
            result="$result, no file: $(head -c 200 "$dir/stderr" | tr '\n' ' ')"
        fi
        printf '%s\t%s\t%s\t%s\n' "$tag" "$kind" "$label" "$result" >>"$report"
        [ -f "$png" ] || convert -size 300x100 xc:pink "$png"
        if [ "$kind" = eps ]; then
            eps_pngs+=("$png"); eps_labels+=("$tag $label")
        else
            pdf_pngs+=("$png"); pdf_labels+=("$tag $label")
        fi
    done
done < <(cases)

# Each image on a light grey field so that the page's edge shows.
sheet() {  # kind, then alternating png/label pairs
    local kind=$1; shift
    local -a args=()
    local count=0 page=1
    while [ $# -gt 0 ]; do
        args+=(-label "$2" "$1")
        shift 2
        count=$((count + 1))
        if [ $count -eq "$per_sheet" ] || [ $# -eq 0 ]; then
            montage "${args[@]}" -tile 4x -geometry '600x400>+12+12' -background '#d8d8d8' \
                -pointsize 18 "$out/sheet-$kind-$page.png"
            args=(); count=0; page=$((page + 1))
        fi
    done
}
pairs() {  # interleave the arrays named $1 and $2
    local -n a=$1 b=$2
    local i
    for i in "${!a[@]}"; do printf '%s\n%s\n' "${a[$i]}" "${b[$i]}"; done
}
mapfile -t e < <(pairs eps_pngs eps_labels)
mapfile -t p < <(pairs pdf_pngs pdf_labels)
sheet eps "${e[@]}"
sheet pdf "${p[@]}"
echo "$n cases; sheets and report.txt in $out"
