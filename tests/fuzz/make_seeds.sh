#!/usr/bin/env bash
# make_seeds.sh BUILD_DIR: writes the seed corpora in corpus/<harness>/ anew,
# from exports of our own program (BUILD_DIR/ludmark) and small handmade
# inputs.  Each seed stays small: libFuzzer grows its own corpus from them
# (in the build folder, never here).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: make_seeds.sh BUILD_DIR}" && pwd)/ludmark
corpus=$here/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME=$tmp/xdg XDG_CACHE_HOME=$tmp/cache
rm -rf "$corpus"
mkdir -p "$corpus"/{encoder,make,import,settings,verify_eps,verify_paths,theme}

# Bytes given as decimal numbers.
bytes() { for b in "$@"; do printf "\\x$(printf %02x "$b")"; done; }

# --- encoder: code, variation, flags (human 1), ratio 5 + flush bars, then data NUL add-on.
enc() {  # NAME CODE VARIATION DATA [ADDON] [DRAW]
  local draw=0
  [ "${6:-}" = draw ] && draw=64
  { bytes "$2" "$3" 2 134 0 0 "$draw" 0; printf '%s' "$4"; [ -n "${5:-}" ] && printf '\0%s' "$5"; true; } \
    > "$corpus/encoder/$1"
}
enc ean13 0 0 501234567890 "" draw
enc ean13-addon 0 0 501234567890 12345
enc isbn13 1 3 978020137962
enc issn 2 0 0317847 12
enc ean8 3 0 9638507 "" draw
enc itf14 4 15 1540014128876
enc code128 5 8 'Hello-123' "" draw
enc code39 6 0 'CODE-39'
enc code39-full 6 10 'Full ascii 39!'
enc gs1-128 7 0 '(01)09501101530003(10)ABC'
enc codabar 8 0 'A12345B'
enc upca 10 0 03600029145 "" draw
enc upce 11 0 0123456
enc two-of-five 21 0 1234567
enc code11 19 0 '123-45'
enc plessey 20 0 12AB
enc code93 28 0 CODE93
enc royal-mail 30 0 SN34RD1A
enc postnet 31 0 12345
enc msi 35 0 1234567
enc telepen 36 0 'Telepen'
enc databar 37 0 0950110153000 "" draw
enc databar-expanded 37 5 '(01)09501101530003(3103)000123'
enc datamatrix 38 0 'Hello \\013 world' "" draw
enc gs1-datamatrix 38 2 '(01)09501101530003(17)250101'
enc codablock 39 0 'Codablock F text'
enc qr 40 0 'https://example.com/é' "" draw
enc gs1-qr 40 1 '(01)09501101530003'
enc micropdf417 41 0 'MicroPDF417'
enc pdf417 42 0 'PDF417 with some text 0123456789' "" draw
enc aztec 43 0 'Aztec code'
enc codeone 44 0 'Code One'
enc microqr 45 0 12345

# --- make: one property a line (key, then value).
mk() { local name=$1; shift; printf '%s\n' "$@" > "$corpus/make/$name"; }
mk ean13-eps 'typeEAN 13' 'pnam501234567890|12' 'bSaveps' 'bOptbox,Inset=5,CutMarks'
mk qr-pdf 'typeQRCode' 'pnamHello world' 'bSavpdf' 'COLRGold:0 20 60 20' 'Psiz150'
mk code128-text 'typeCode 128' 'pnamABC-123' 'bSavtextfile' 'bHEI-12.5' 'bBwr20'
mk itf-ps 'typeITF 14' 'pnam1540014128876' 'bSavps' 'bTat/out' 'bOptparallels,noHumans,Fold=/x'
mk gs1-eps88 'PBTKGS1 128' 'pnam(01)09501101530003' 'bSaveps88' 'bOptLineAboveHumans,FSize=12,Font=OCRB'
mk import 'bImptabs,/records,0,1,1,2,3' 'typeEAN 13' 'bSavtextfileascii'
mk two-records 'typeUPC A American' 'pnam03600029145' 'bSavpjl' '' 'typeDataBar Expanded' 'pnam(01)09501101530003'
mk pictfile 'typeDatamatrix' 'pnamData\\013matrix' 'bSavpictfile' 'bOptdef,ExMarg=3,Baseline=1.5,Line=2'

# --- import: layout, start line, name field + 1, count - 2, data length, type row * 4 + kind;
# the template and LF; then the file.
imp() {  # NAME LAYOUT START NAMEFIELD COUNT TYPEROW KIND TEMPLATE FILE
  { bytes "$2" "$3" "$4" "$5" 0 $(( $6 * 4 + $7 )); printf '%s\n' "$8"; printf "$9"; } > "$corpus/import/$1"
}
imp commas 0 0 2 3 0 0 '<<1>>' '5012345678900,First name\r4006381333931,Second\r9780201379624,Third\r'
imp tabs-lf 1 1 0 2 0 2 '<<1>>|<<3>>' 'skip this line\n5012345678900\tName\t12\n'
imp merge 2 0 3 3 6 1 'A<<2>>-<<1>>' 'one;two;three\r\nfour;five;six\r\n'
imp basic-crlf 3 0 0 2 0 3 '<<1>>' '501234567890,a\r\n400638133393,b\r\n'
imp quoted 4 0 2 3 5 0 '<<1>><<2>>' '"12,34",\"x\"\r"5,6",y\r'
imp utf16 0 0 2 1 0 0 '<<1>>' '\xff\xfe5\x000\x001\x002\x003\x004\x005\x006\x007\x008\x009\x000\x00,\x00N\x00\r\x00'
imp utf8-bom 0 0 0 1 0 0 '<<1>>' '\xef\xbb\xbf5012345678900\r'

# --- settings: the file of a saved design, and the older binary layout.
cp "$here/../data/production/ean13_default.def" "$corpus/settings/ean13-text"
le32() { local v=$(( $1 & 0xFFFFFFFF )); bytes $(( v & 255 )) $(( v >> 8 & 255 )) $(( v >> 16 & 255 )) $(( v >> 24 )); }
counted() { le32 ${#1}; printf '%s' "$1"; }
{
  counted Old; le32 3; le32 0; le32 0; le32 18; le32 17
  for v in 0 0 1 0 5 150 22 0 0 0 100 0 -20 0 0 0 0 1 0 0; do le32 "$v"; done
  counted 1234567; for v in 0 0 0 95 1 2 0; do le32 "$v"; done
  le32 1; printf '\0'; le32 10; printf '\x09Helvetica'
  for v in 0 0 22 0 0 50 50 25 0 0 0 0 0 0 0 0 0 0 0; do le32 "$v"; done
} > "$corpus/settings/older-binary"

# --- verifier: exports of our own, cut down to their comments and bar section.
trim() {  # EXPORT: the header comments, the bar section and the end, CR line ends as written
  tr '\r' '\n' < "$1" | awk '
    /^%%CreationDate/ { next }
    NR == 1 || (!body && /^%%/) { print; if (/^%%EndComments/) body = 1; next }
    /^%%Barcode: Background/ { keep = 1 }
    keep { print }
    /^%%Barcode: End Data/ { keep = 0 }
    END { print "%%Trailer"; print "%%EOF" }' | tr '\n' '\r'
}
export_one() {  # TYPE DATA WORD
  local out=$tmp/export-$RANDOM$RANDOM
  mkdir -p "$out"
  "$bin" make --reset --type "$1" --data "$2" --save "$3" --folder "$out" > "$tmp/written"
  head -n 1 "$tmp/written"
}
for spec in 'EAN 13|501234567890|eps|ean13-ai5' 'UPC A American|03600029145|eps88|upca-ai88' \
            'Code 39|CODE39|eps3|code39-ai3' 'Code 128|Hello|ps|code128-ps' 'EAN 8|9638507|pjl|ean8-pjl' \
            'ITF 14|1540014128876|eps1.1|itf14-ai11' 'Codabar|123456|epsPC|codabar-pc'; do
  IFS='|' read -r type data word name <<< "$spec"
  trim "$(export_one "$type" "$data" "$word")" > "$corpus/verify_eps/$name"
done

# The path list a plug-in would write for the same bars (after its first line).
pathlist() {  # EPS
  tr '\r' '\n' < "$1" | awk '
    BEGIN { k = 0; n = 0 }
    /^%%Barcode: Barcode/ { on = 1; next }
    /^%%Barcode: End Data/ { on = 0 }
    on && $3 == "m" { x0 = $1; y0 = $2 }
    on && $3 == "L" { if (n == 1) { x1 = $1; y1 = $2 } n++ }  # the corner facing the start
    on && $1 == "f" { xs[k] = x0; xe[k] = x1; ys[k] = y0; ye[k] = y1; k++; n = 0 }
    END {
      printf "Paths:%d\r", k
      for (i = 0; i < k; i++) {
        printf "%d\rpoints:5 filled not stroked: 0.000000 0.000000 0.000000 1.000000 opacity:1.000000\r", i
        printf "%.6f %.6f\r%.6f %.6f\r%.6f %.6f\r%.6f %.6f\r%.6f %.6f\r", \
          xs[i], ys[i], xe[i], ys[i], xe[i], ye[i], xs[i], ye[i], xs[i], ys[i]
      }
    }'
}
pathlist "$corpus/verify_eps/ean13-ai5" > "$corpus/verify_paths/ean13"
pathlist "$corpus/verify_eps/code39-ai3" > "$corpus/verify_paths/code39"
pathlist "$corpus/verify_eps/itf14-ai11" > "$corpus/verify_paths/itf14"
printf 'Paths:2\r0\rpoints:5 not filled stroked: 0.000000 0.000000 0.000000 1.000000 opacity:1.000000\r1 1\r2 1\r2 9\r1 9\r1 1\r\r1 0\r5 0\r5 10\r1 10\r1 0\r' \
  > "$corpus/verify_paths/stroked-with-box"

# --- theme: the built-in themes (one as a binary property list) and a small
# one with a value of every kind, a textured window and sizes of one part.
themes=$here/../../resources/themes
cp "$themes/Dark.LMKTheme" "$corpus/theme/dark-xml"
python3 -c 'import plistlib, sys; plistlib.dump(plistlib.load(open(sys.argv[1], "rb")), open(sys.argv[2], "wb"), fmt=plistlib.FMT_BINARY)' \
  "$themes/Light.LMKTheme" "$corpus/theme/light-binary"
cat > "$corpus/theme/kinds-xml" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Window</key><dict><key>001:Background Colour</key><string>#F80</string>
<key>004:Background Style</key><string>Textured</string><key>005:Background Image</key><string>res://Texture</string></dict>
<key>Button</key><dict><key>001:Border Colour</key><string>8011FF22</string><key>002:Drop Shadow Offset</key><string>3</string>
<key>003:Drop Shadow Blur Radius</key><integer>-4</integer><key>004:Text Size</key><string>14.5pt</string>
<key>005:Hilight Colour</key><string>SystemHilightColour</string><key>006:Rounded</key><true/>
<key>007:List</key><array><real>1</real></array><key>008:Text Font</key><string>Nimbus Sans</string></dict>
<key>Label</key><string>not a section</string>
</dict></plist>
PLIST
du -sh "$corpus"/*
