#!/usr/bin/env python3
"""Writes the prolog resources resources/TEXT100.txt ... TEXT133.txt.

Each document copies an exact number of bytes from its prolog resource, so
every file is padded with comment lines to exactly that many bytes.  The
PostScript below is this program's own: small procedure sets that give every
operator the vector writer emits its effect.  Lines end with CR, as in the
documents themselves.  Run from anywhere: python3 render/prologs/make_prologs.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))

# Paths, colours, compound paths.  Fill and stroke colours are kept apart and
# applied when a path is painted; inside *u ... *U every paint operator only
# closes its subpath and the whole compound path is painted at *U.
#
# A custom colour ("c m y k (name) tint x", "X" for the stroke) is a
# Separation colour space of that name whose alternate is its CMYK values, so
# a separating device puts it on a plate of its own; the tint counts down from
# full colour (tint 0) to none (tint 1), so the space is set at 1 - tint.  A
# name a Separation space cannot carry as a plate of its own (empty, "All":
# every plate, "None": no plate) is painted in its process values instead.
CORE = r"""
/_fc [0 0 0 1] def /_sc [0 0 0 1] def /_fo false def /_so false def
/_fx null def /_sx null def /_ft 1 def /_st 1 def
/_cp 0 def /_pk 0 def /_t 0 def
/_setf {_fx null eq {_fc aload pop setcmykcolor} {_fx setcolorspace _ft setcolor} ifelse
 _fo setoverprint} def
/_sets {_sx null eq {_sc aload pop setcmykcolor} {_sx setcolorspace _st setcolor} ifelse
 _so setoverprint} def
/_paint {_cp 0 gt {_pk or /_pk exch store} {
 dup 1 and 0 ne {gsave _setf fill grestore} if
 2 and 0 ne {gsave _sets stroke grestore} if newpath} ifelse} def
/_scale4 {/_t exch store 4 {4 -1 roll _t mul} repeat} def
/u {} def /U {} def /A {pop} def
/O {0 ne /_fo exch store} def /R {0 ne /_so exch store} def
/k {4 array astore /_fc exch store /_fx null store} def
/K {4 array astore /_sc exch store /_sx null store} def
/_spotok {dup length 0 gt exch dup (All) ne exch (None) ne and and
 /setcolorspace where {pop} {pop false} ifelse} def
/_spot {1 exch sub 6 1 roll 5 1 roll 4 array astore
 [exch {1 index mul exch} /forall load /pop load] cvx
 exch cvn exch [/Separation 4 2 roll /DeviceCMYK exch] exch} def
/x {1 index _spotok {_spot /_ft exch store /_fx exch store}
 {exch pop 1 exch sub _scale4 k} ifelse} def
/X {1 index _spotok {_spot /_st exch store /_sx exch store}
 {exch pop 1 exch sub _scale4 K} ifelse} def
/g {1 exch sub 0 0 0 4 -1 roll k} def /G {1 exch sub 0 0 0 4 -1 roll K} def
/i {dup 0.2 lt {pop 0.2} if setflat} def
/J {setlinecap} def /j {setlinejoin} def /w {setlinewidth} def
/M {setmiterlimit} def /d {setdash} def /D {pop} def
/m {moveto} def /L {lineto} def /l {lineto} def /c {curveto} def /C {curveto} def
/v {currentpoint 6 2 roll curveto} def /V /v load def
/y {2 copy curveto} def /Y /y load def
/h {closepath} def /H {} def
/n {_cp 0 eq {newpath} if} def /N /n load def
/F {1 _paint} def /f {closepath 1 _paint} def
/S {2 _paint} def /s {closepath 2 _paint} def
/B {3 _paint} def /b {closepath 3 _paint} def
/*u {/_cp _cp 1 add store} def
/*U {/_cp _cp 1 sub store _cp 0 le {/_cp 0 store _pk _paint /_pk 0 store} if} def
"""

# Font selection and text runs common to both text forms.  A font asked for
# as "/_Name" is the re-encoded copy of Name; fonts the interpreter does not
# hold are shown in Courier rather than stopping the job.
TEXTBASE = r"""
/_fn /Courier def /_fsx 10 def /_fsy 10 def /_tm [1 0 0 1 0 0] def
/_base {dup length string cvs dup length 0 gt {dup 0 get 95 eq
 {dup length 1 sub 1 exch getinterval} if} if cvn} def
/_font {_base dup /Font resourcestatus {pop pop findfont} {pop /Courier findfont} ifelse} def
/_show {gsave _tm concat 0 0 moveto _fn _font [_fsx 0 0 _fsy 0 0] makefont setfont
 _setf show grestore} def
"""

# Text of the dialects up to 90: "/_F sx sy 0 0 z", "[1 0 0 1 x y]e", "(..)t", "T".
TEXT_LE90 = r"""
/z {pop pop /_fsy exch store /_fsx exch store /_fn exch store} def
/e {/_tm exch store} def /T {} def
"""
T_PLAIN = "/t {_show} def\n"
T_COUNTED = "/t {exch pop _show} def\n"

# Text of the dialects above 90: text objects, attributes and runs.
TEXT_GT90 = r"""
/To {pop} def /TO {} def /TP {} def /Tr {pop} def
/Tp {pop 6 array astore /_tm exch store} def
/Tf {dup /_fsx exch store /_fsy exch store /_fn exch store} def
/Ts {pop} def /Tz {pop} def /Tt {pop} def /TA {pop} def /Ta {pop} def /Tq {pop} def
/Tc {pop} def /Tw {pop} def /Tl {pop pop} def /TC {pop pop pop} def
/TW {pop pop pop} def /Ti {pop pop pop} def /Th {pop pop pop pop pop} def
/Tx {_show} def /TX {pop} def
"""

# Re-encoding blocks and layers: the documents carry them; the fonts are used
# under their own names, so they only take their operands.
ENC = r"""
/TE {cleartomark} def /TZ {cleartomark} def
/Z {{dup type /arraytype eq {pop exit} if pop} loop} def
"""
LAYER = r"""
/Lb {10 {pop} repeat} def /Ln {pop} def /Ap {pop} def /Ar {pop} def
/LB {} def /annotatepage {} def
"""


def procset(name, version, body, size=120):
    """A procedure-set dictionary with /initialize and /terminate."""
    return (f"%%BeginResource: procset {name} {version}\n"
            f"userdict /{name} {size} dict put\n{name} begin\n{body.strip()}\nend\n%%EndResource\n")


def noop_set(name, version, init="{}", term="{}"):
    return procset(name, version, f"/initialize {init} def /terminate {term} def", 4)


def ops_set(name, version, parts, term="{end}"):
    body = "".join(parts) + f"\n/initialize {{{name} begin}} def /terminate {term} def\n"
    return procset(name, version, body, 160)


def header(title):
    return f"% LUDmark prolog: {title}\n% Procedure sets of this program; not for reuse elsewhere.\n"


def pad(text, count, resource):
    data = text.replace("\r\n", "\n").replace("\n", "\r").encode("ascii")
    if len(data) > count:
        sys.exit(f"{resource}: {len(data)} bytes of PostScript, more than the {count} a document copies")
    filler = b""
    line = b"% " + b"-" * 70 + b"\r"
    while len(data) + len(filler) + len(line) <= count:
        filler += line
    rest = count - len(data) - len(filler)
    if rest >= 2:
        filler += b"%" + b" " * (rest - 2) + b"\r"
    elif rest == 1:
        filler += b"\r"
    out = data + filler
    assert len(out) == count
    return out


def ai11():
    body = "".join([CORE, TEXTBASE, TEXT_LE90, T_PLAIN, ENC, LAYER])
    text = header("Illustrator 1.1 dialect")
    text += "%%BeginProcSet: Adobe_Illustrator_1.1 0 0\n"
    text += "userdict /Adobe_Illustrator_1.1 120 dict put\nAdobe_Illustrator_1.1 begin\n"
    text += body.strip() + "\n"
    # The trailer runs "_E end": the page is shown and the dictionary closed.
    text += "/_E {showpage} def\n"
    text += "%%EndProcSet\n%%EndProlog\n%%BeginSetup\n"
    return text


def ai88():
    text = header("Illustrator 88 dialect")
    for name, version in [("Adobe_packedarray", "1.0 0"), ("Adobe_cmykcolor", "1.1 0"),
                          ("Adobe_cshow", "1.1 0"), ("Adobe_customcolor", "1.0 0"),
                          ("Adobe_pattern", "1.9 0")]:
        text += noop_set(name, version)
    # Its terminate is the first trailer line: the page is shown there.
    text += ops_set("Adobe_Illustrator88", "1.19 0",
                    [CORE, TEXTBASE, TEXT_LE90, T_COUNTED, ENC, LAYER], term="{showpage end}")
    return text


def ai3():
    text = header("Illustrator 3 dialect")
    for name, version in [("Adobe_packedarray", "2.0 0"), ("Adobe_cshow", "1.1 0"),
                          ("Adobe_customcolor", "1.0 0"), ("Adobe_typography_AI3", "1.0 0"),
                          ("Adobe_pattern_AI3", "1.0 0")]:
        text += noop_set(name, version)
    text += ops_set("Adobe_Illustrator_AI3", "1.0 1",
                    [CORE, TEXTBASE, TEXT_LE90, T_PLAIN, TEXT_GT90, ENC, LAYER])
    text += "%%EndProlog\n%%BeginSetup\n"
    for name in ["Adobe_packedarray", "Adobe_cshow", "Adobe_customcolor", "Adobe_typography_AI3",
                 "Adobe_pattern_AI3", "Adobe_Illustrator_AI3"]:
        text += f"{name} /initialize get exec\n"
    return text


def ai5a():
    text = header("Illustrator 5 dialect, procedure sets")
    text += noop_set("Adobe_level2_AI5", "1.0 0")
    text += ops_set("Adobe_IllustratorA_AI5", "1.0 0", [CORE, ENC, LAYER])
    return text


def ai5b():
    text = header("Illustrator 5 dialect, text operators")
    text += "Adobe_IllustratorA_AI5 begin\n"
    # "ILYT" documents use the short text forms, Illustrator 5 the long ones.
    text += "".join([TEXTBASE, TEXT_LE90, T_PLAIN, TEXT_GT90]).strip() + "\nend\n"
    text += "userdict /Adobe_IllustratorA_AI5_vars 8 dict put\n"
    # Its initialize is given the variables and the procedure set.
    text += noop_set("Adobe_typography_AI5", "1.0 0", init="{pop pop}")
    return text


def ai5c():
    text = header("Illustrator 5 dialect, setup")
    text += "0 0 0 1 k 0 0 0 1 K 0 O 0 R\n"
    return text


def type3():
    text = header("Type 3 font of the symbol")
    text += "%%BeginResource: procset Fog3.1 1.0 0\n"
    text += "userdict /Fog3.1 120 dict put\nFog3.1 begin\n"
    # The frame, bearers and the text-line symbol use the common operators.
    text += "".join([CORE, TEXTBASE, TEXT_LE90, T_PLAIN, ENC]).strip() + "\n"
    text += r"""
/MacVec StandardEncoding 256 array copy def
/BuildChar {Fog3.1 begin exch begin Encoding exch get CharStrings exch
 2 copy known not {pop /.notdef} if get exec end end} def
/Cache {pop pop pop pop setcharwidth} def
/Fill {fill} def
/rlineto {lineto} def
/RF {pop} def
/_proof {gsave 7042.25 scalefont setfont 0 0 moveto (6) show grestore showpage} def
/definefont {systemdict /definefont get exec dup _proof} def
""".strip() + "\n"
    # Fog3.1 stays open under the font dictionary: the glyph body's
    # absolute "rlineto" and the definefont that prints a proof of the
    # glyph are found in it.
    text += "%%EndResource\n"
    return text


FILES = [(100, 3149, ai11), (128, 16636, ai88), (129, 24430, ai3), (130, 12774, ai5a),
         (131, 4375, ai5b), (132, 5938, ai5c), (133, 3734, type3)]


def main():
    for rid, count, make in FILES:
        text = make()
        if rid == 133:
            text += "Fog3.1 begin\n"
        data = pad(text, count, f"TEXT{rid}")
        with open(os.path.join(OUT, f"TEXT{rid}.txt"), "wb") as fh:
            fh.write(data)
        print(f"TEXT{rid}.txt: {len(text)} bytes of PostScript, padded to {count}")


if __name__ == "__main__":
    main()
