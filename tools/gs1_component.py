#!/usr/bin/env python3
"""Reads the element string back out of the module rows of a GS1 composite component (CC-A or CC-B over a
DataBar symbol), ours or zint's: the rows' PDF417 symbol characters become codewords, the Reed-Solomon check
codewords are checked, the data codewords (base 928 for CC-A; 920, 901/924 and byte compaction for CC-B)
become the bit string, and the bit string is read with the encodation methods and the general-purpose modes
of ISO/IEC 24723 and 24724 into the element string, FNC1 written as '#'.

    tools/gs1_component.py ROWS_FILE      (module rows, one per line, '1' dark)

prints the codewords and the element string.  The sweep imports component().
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (rows, data codewords, check codewords, data bits, data bytes of CC-B or 0) by column count, as
# ISO/IEC 24723 sizes them.  The row count tells the size apart within a column count.
SIZES = {
    2: [(5, 6, 4, 59, 0), (6, 8, 4, 78, 0), (7, 9, 5, 88, 0), (8, 11, 5, 108, 0), (9, 12, 6, 118, 0),
        (10, 14, 6, 138, 0), (12, 17, 7, 167, 0), (17, 24, 10, 208, 26), (20, 29, 11, 256, 32),
        (23, 33, 13, 296, 37), (26, 37, 15, 336, 42)],
    3: [(4, 8, 4, 78, 0), (5, 10, 5, 98, 0), (6, 12, 6, 118, 0), (7, 14, 7, 138, 0), (8, 17, 7, 167, 0),
        (15, 24, 21, 208, 26), (20, 34, 26, 304, 38), (26, 46, 32, 416, 52), (32, 58, 38, 536, 67),
        (38, 70, 44, 648, 81), (44, 82, 50, 768, 96)],
    4: [(3, 8, 4, 78, 0), (4, 11, 5, 108, 0), (5, 14, 6, 138, 0), (6, 17, 7, 167, 0), (7, 20, 8, 197, 0),
        (10, 24, 16, 208, 26), (12, 30, 18, 264, 33), (15, 39, 21, 352, 44), (20, 54, 26, 496, 62),
        (26, 72, 32, 672, 84), (32, 90, 38, 840, 105), (38, 108, 44, 1016, 127), (44, 126, 50, 1184, 148)],
}

# Element layouts of a row from its first bar: R a row address pattern (6 elements, 10 modules), C a symbol
# character (8 elements, 17 modules), then the one-module stop bar.
LAYOUTS = {29: (2, "RCCR"), 37: (3, "CRCCR"), 43: (3, "RCRCCR"), 51: (4, "RCCRCCR")}

_PATTERNS = None


def patterns():
    """17-module pattern -> codeword, over the three clusters (they share no pattern)."""
    global _PATTERNS
    if _PATTERNS is None:
        text = open(os.path.join(ROOT, "matrix", "pdf417_patterns.cpp"), encoding="utf-8").read()
        table = text.split("PDF417_BITS[3][930] = {", 1)[1]
        _PATTERNS = {}
        for cluster in re.findall(r"// cluster \d+(.*?)\}", table, re.S):
            for cw, v in enumerate(re.findall(r"0x[0-9A-Fa-f]+", cluster)[:929]):
                _PATTERNS[int(v, 16)] = cw
    return _PATTERNS


def runs_of(row):
    row = row.strip("0")
    return [len(m.group(0)) for m in re.finditer(r"1+|0+", row)]


def row_codewords(row):
    """(columns, codewords) of a component row, or None when the row is not one."""
    runs = runs_of(row)
    if len(runs) not in LAYOUTS:
        return None
    columns, layout = LAYOUTS[len(runs)]
    at, out = 0, []
    for part in layout:
        n = 6 if part == "R" else 8
        widths = runs[at:at + n]
        if sum(widths) != (10 if part == "R" else 17):
            return None
        if part == "C":
            bits = int("".join(("1" if k % 2 == 0 else "0") * w for k, w in enumerate(widths)), 2)
            if bits not in patterns():
                return None
            out.append(patterns()[bits])
        at += n
    if runs[at] != 1:
        return None
    return columns, out


def rs_checks(data, k):
    """The k PDF417 Reed-Solomon check codewords of the data codewords (ISO/IEC 15438)."""
    gen = [1]
    for i in range(1, k + 1):  # (x - 3^i)
        root = pow(3, i, 929)
        gen = [(a - root * b) % 929 for a, b in zip(gen + [0], [0] + gen)]
    reg = [0] * k
    for d in data:
        t = (d + reg[0]) % 929
        reg = [(reg[j + 1] - t * gen[j + 1]) % 929 for j in range(k - 1)] + [(-t * gen[k]) % 929]
    return [(-c) % 929 for c in reg]


def bits_of(columns, codewords):
    """The component's data bit string, or raise ValueError saying why not."""
    rows = len(codewords) // columns
    size = [s for s in SIZES[columns] if s[0] == rows]
    if not size:
        raise ValueError("%d rows of %d columns is no component size" % (rows, columns))
    _, ndata, ncheck, nbits, nbytes = size[0]
    data, check = codewords[:ndata], codewords[ndata:ndata + ncheck]
    if rs_checks(data, ncheck) != check:
        raise ValueError("check codewords wrong")
    if not nbytes:  # CC-A: base 928, 69 bits to 7 codewords, a last group of b bits b // 10 + 1
        out, at, left = "", 0, nbits
        while left > 0:
            b = min(69, left)
            m = b // 10 + 1
            v = 0
            for c in data[at:at + m]:
                v = v * 928 + c
            if v >= 1 << b:
                raise ValueError("base-928 group over %d bits" % b)
            out += format(v, "0%db" % b)
            at, left = at + m, left - b
        if at != ndata:
            raise ValueError("%d data codewords for %d bits" % (ndata, nbits))
        return out
    if data[0] != 920 or data[1] not in (901, 924):
        raise ValueError("CC-B starts %r" % data[:2])
    groups, single = divmod(nbytes, 6)  # 6 bytes in 5 codewords; the last 1 to 5 bytes one a codeword
    if len(data) - 2 != groups * 5 + single:
        raise ValueError("%d byte codewords for %d bytes" % (len(data) - 2, nbytes))
    got = []
    for g in range(groups):
        v = 0
        for c in data[2 + 5 * g:7 + 5 * g]:
            v = v * 900 + c
        if v >> 48:
            raise ValueError("byte group over 6 bytes")
        got += list(v.to_bytes(6, "big"))
    got += data[2 + 5 * groups:]
    if any(b > 255 for b in got):
        raise ValueError("byte codeword over 255")
    return "".join(format(b, "08b") for b in got)


ISO8 = {232 + i: c for i, c in enumerate("!\"%&'()*+,-./:;<=>?_ ")}
ALNU6 = {58: "*", 59: ",", 60: "-", 61: ".", 62: "/"}


class Bits:
    def __init__(self, s, at=0):
        self.s, self.at = s, at

    def left(self):
        return len(self.s) - self.at

    def peek(self, n):
        return int(self.s[self.at:self.at + n], 2)

    def take(self, n):
        v = self.peek(n)
        self.at += n
        return v


# What the bits too few for a value may hold, by mode: the start of the pad pattern (00100 repeated, after the
# numeric latch 0000 in numeric mode; the alphabetic mode of method 11 closes with 1 bits).
PAD_START = {"NUM": "0000", "ALNU": "00100", "ISO": "00100", "ALPH": "11111"}


def general(b, mode="NUM", out=""):
    """The general-purpose field from bit b.at to its end (the text, '#' for FNC1), starting in `mode` (ALPH:
    the alphabetic mode of method 11)."""

    def end(text):
        rest = b.s[b.at:]
        if not PAD_START[mode].startswith(rest):
            raise ValueError("%s mode ends with bits %s" % (mode, rest))
        return text

    while True:
        if mode == "ALPH":
            if b.left() < 5:
                return end(out)
            v = b.peek(5)
            if v < 26:
                b.take(5)
                out += chr(ord("A") + v)
            elif v == 31:
                b.take(5)
                out += "#"
                mode = "NUM"
            else:
                if b.left() < 6:
                    return end(out)
                v = b.take(6)
                if not 52 <= v <= 61:
                    raise ValueError("alphabetic value %d" % v)
                out += str(v - 52)
        elif mode == "NUM":
            if b.left() < 7:
                if b.left() >= 4 and b.peek(4):
                    v = b.take(4)
                    if v > 10:
                        raise ValueError("numeric end value %d" % v)
                    if "1" in b.s[b.at:]:
                        raise ValueError("bits after the last digit")
                    return out + str(v - 1)
                if b.left() < 4:
                    return end(out)
            if b.peek(4) == 0:
                b.take(4)
                mode = "ALNU"
                continue
            v = b.take(7) - 8
            for d in (v // 11, v % 11):
                out += "#" if d == 10 else str(d)
        else:
            iso = mode == "ISO"
            if b.left() < 3:
                return end(out)
            if b.peek(3) == 0:
                b.take(3)
                mode = "NUM"
                continue
            if b.left() < 5:
                return end(out)
            v = b.peek(5)
            if v == 4:
                b.take(5)
                mode = "ALNU" if iso else "ISO"
            elif v == 15:
                b.take(5)
                out += "#"
                mode = "NUM"
            elif 5 <= v <= 14:
                b.take(5)
                out += str(v - 5)
            elif not iso:
                if b.left() < 6:
                    return end(out)
                v = b.take(6)
                if 32 <= v <= 57:
                    out += chr(ord("A") + v - 32)
                elif v in ALNU6:
                    out += ALNU6[v]
                else:
                    raise ValueError("alphanumeric value %d" % v)
            else:
                if b.left() < 7:
                    return end(out)
                v = b.peek(7)
                if 64 <= v <= 89:
                    b.take(7)
                    out += chr(ord("A") + v - 64)
                elif 90 <= v <= 115:
                    b.take(7)
                    out += chr(ord("a") + v - 90)
                else:
                    if b.left() < 8:
                        return end(out)
                    v = b.take(8)
                    if v not in ISO8:
                        raise ValueError("ISO/IEC 646 value %d" % v)
                    out += ISO8[v]


def element_string(bits):
    """The element string (FNC1 between elements as '#', none at the end) that a composite bit string carries,
    or raise ValueError."""
    b = Bits(bits)
    if b.take(1) == 0:  # method 0
        text = general(b)
    elif b.take(1) == 0:  # method 10: the date of AI 11 or 17 (or 11 for none), then AI 10's data or FNC1
        if b.peek(2) == 3:
            b.take(2)
            text = "10" + general(b)
        else:
            date, ai = b.take(16), "17" if b.take(1) else "11"
            yy, rest = divmod(date, 384)
            mm, dd = divmod(rest, 32)
            data = general(b)
            text = "%s%02d%02d%02d" % (ai, yy, mm + 1, dd) + (data[1:] if data.startswith("#") else "10" + data)
    else:  # method 11: AI 90 data that start with a number and an upper-case letter
        mode = {0: "ALNU", 2: "NUM", 3: "ALPH"}[b.take(1) and 2 + b.take(1)]
        after = {0: "", 2: "21", 3: "8004"}[b.take(1) and 2 + b.take(1)]
        if b.peek(5) != 31:
            number, letter = b.take(5), "BDHIJKLNPQRSTVWZ"[b.take(4)]
        else:
            b.take(5)
            number, letter = b.take(10), chr(ord("A") + b.take(5))
        data = general(b, mode)
        if after:
            cut = data.find("#")
            data = data + "#" + after if cut < 0 else data[:cut + 1] + after + data[cut + 1:]
        # The number stands for its digits without leading zeros, none for 0.
        text = "90" + (str(number) if number else "") + letter + data
    return text.rstrip("#")


def component(rows):
    """(codewords, element string) of the component rows among `rows` (module strings), or raise ValueError."""
    found = [row_codewords(r) for r in rows]
    found = [f for f in found if f]
    if not found:
        raise ValueError("no component rows")
    columns = found[0][0]
    cws = [c for _, cw in found for c in cw]
    return cws, element_string(bits_of(columns, cws))


if __name__ == "__main__":
    rows = [line.strip() for line in open(sys.argv[1]) if line.strip()]
    cws, text = component(rows)
    print(" ".join(map(str, cws)))
    print(text)
