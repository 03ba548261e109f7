#!/usr/bin/env python3
"""Writes the desktop entry and the AppStream metainfo templates with the translators' words
added: Name[de]=, GenericName[de]=, Comment[de]=, Keywords[de]= in the entry; a <summary> and the
description's paragraphs with xml:lang and a <languages> list in the metainfo.

Usage: desktop.py desktop|metainfo TEMPLATE OUTPUT
"""
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import catalogue  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def translators():
    return [(code, catalogue.Translator(ROOT, code)) for _, code, _ in catalogue.TRANSLATED
            if os.path.exists(os.path.join(catalogue.po_folder(ROOT), code + ".po"))]


def desktop(text):
    out = []
    langs = translators()
    for line in text.splitlines():
        out.append(line)
        key, sep, value = line.partition("=")
        if sep and key in ("Name", "GenericName", "Comment", "Keywords"):
            for code, tr in langs:
                words = tr("desktop:" + key, value)
                if words != value or key == "Name":
                    out.append("%s[%s]=%s" % (key, code, words))
    return "\n".join(out) + "\n"


def metainfo(text):
    langs = translators()
    summary = re.search(r"( *)<summary>(.*?)</summary>\n", text, re.S)
    indent, english = summary.group(1), summary.group(2).strip()
    added = "".join('%s<summary xml:lang="%s">%s</summary>\n' % (indent, code, escape(tr("metainfo:summary", english)))
                    for code, tr in langs)
    text = text[:summary.end()] + added + text[summary.end():]
    number = [0]

    def paragraph(match):
        number[0] += 1
        indent, body = match.group(1), match.group(2)
        english = " ".join(body.split())
        out = match.group(0)
        for code, tr in langs:
            out += '%s<p xml:lang="%s">%s</p>\n' % (indent, code, escape(tr("metainfo:p%d" % number[0], english)))
        return out

    text = re.sub(r"( *)<p>(.*?)</p>\n", paragraph, text, flags=re.S)
    languages = "  <languages>\n" + "".join('    <lang>%s</lang>\n' % code for _, code, _ in catalogue.LANGUAGES) + \
        "  </languages>\n"
    return text.replace("</component>", languages + "</component>")


def main():
    kind, source, target = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    text = desktop(text) if kind == "desktop" else metainfo(text)
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
    if old != text:
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
