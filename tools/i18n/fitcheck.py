#!/usr/bin/env python3
"""A quick look, for translators, at whether the texts of a language fit their boxes: lays out every
text element of data/cfg/texts/r<W>x<H>_l<ID>.xml with the glyph widths of the built fonts (the
staged game folder of a build) the way the game wraps them, and lists the ones that spill over.
The game's own test (FontCoverage) has the last word; this one needs no build of the program.

Usage: fitcheck.py LANGUAGE_ID [build folder, default build]
"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def font(build, name):
    des = open(os.path.join(build, "game", "cfg", "no-tfx", "fonts", name + ".des"), "rb").read()
    text = des[2:].decode("utf-16-le")
    chars, widths = text.split("\r\n", 1)
    widths = [int(w) for w in widths.strip().split("*")]
    png = open(os.path.join(build, "game", "graphics", "base", "fonts", name + ".png"), "rb").read(32)
    height = struct.unpack(">I", png[20:24])[0]
    table = dict(zip(chars, widths))
    return table, widths[0], height


def row_spaces():
    text = open(os.path.join(ROOT, "data", "cfg", "fontrowspace.xml"), encoding="utf-8").read()
    return {m[0]: int(m[1]) for m in re.findall(r'FontName="(\w+)" Space="(\d+)"', text)}


def width(f, text):
    table, blank, _ = f
    return sum(table.get(c, blank) for c in text.replace("@", " "))


def lines_of(f, text, box):
    """The lines the game makes of a text, as its layout does: words are added while the line with
    the next word fits; when it does not, a "^" already in the line breaks it there (the rest goes
    back to the words), else the line is full. A "^" counts as a character until then, so a word
    glued to it may push the first part onto a line of its own."""
    out = []
    line = ""
    rest = " ".join(text.split())
    while rest:
        blank = rest.find(" ")
        if blank < 0:
            word, rest = rest, ""
        else:
            word, rest = rest[:blank], rest[blank + 1:]
        if width(f, line + word) > box:
            caret = line.find("^")
            if caret >= 0:
                rest = line[caret + 1:] + word + " " + rest
                word = ""
                line = line[:caret]
                if not line:
                    out.append("")
            if line:
                out.append(line.strip())
            line = ""
        if word:
            line += word + " "
    parts = line.strip().split("^")
    out.extend(parts)
    return out


def main():
    language = sys.argv[1] if len(sys.argv) > 1 else "1033"
    build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build"))
    spaces = row_spaces()
    fonts = {}
    bad = 0
    for layout in ("r800x600", "r1280x720"):
        path = os.path.join(ROOT, "data", "cfg", "texts", "%s_l%s.xml" % (layout, language))
        raw = open(path, "rb").read().decode("utf-8-sig")
        root = ET.fromstring("<Texts>" + re.sub(r"<!--.*?-->", "", raw, flags=re.S) + "</Texts>")
        for e in root:
            if e.tag == "CreditText" or int(e.get("Height", "0")) <= 0:
                continue
            name = e.get("FontName")
            if name not in fonts:
                fonts[name] = font(build, name)
            f = fonts[name]
            w, h = int(e.get("Width")), int(e.get("Height"))
            lines = lines_of(f, e.text or "", w)
            step = f[2] + spaces.get(name, 0)
            valign = e.get("VAlign", "top")
            need = len(lines) * step if valign in ("center", "bottom") else (len(lines) - 1) * step + f[2]
            too_wide = [l for l in lines if width(f, l) > w and " " not in l.strip()]
            if need > h or too_wide:
                bad += 1
                ident = e.get("Id")
                print("%s %s%s: %d lines need %d px, box %d x %d%s" % (
                    layout, e.tag, " Id=" + ident if ident else "", len(lines), need, w, h,
                    "; a word wider than the box: " + too_wide[0] if too_wide else ""))
    print("%d texts spill over" % bad if bad else "every text fits")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
