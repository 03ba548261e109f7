#!/usr/bin/env python3
"""Writes data/po/vantero.pot, the template of the translators' catalogues: every word the game
shows or writes, with its text id or picture as the context and a note on where it stands.

Sources: the texts and root keys of tools/leveldesign/make_texts.py, the Tr("context", "English")
phrases of the art generator's modules (words drawn into pictures), and the desktop entry and
AppStream metainfo templates of packaging/.

Usage: make_pot.py [--check] [repository root]
  --check  write nothing; fail when the template on disk is not what the sources make
"""
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "leveldesign"))
import catalogue  # noqa: E402
import make_texts  # noqa: E402

FONT_NAMES = {"font01": "title capitals", "font03": "running text", "font04": "small print"}


def text_entries():
    """(context, english, note) of every text element, root key and credits line."""
    out = []
    seen = set()
    for e in make_texts.elements():
        context = e["context"]
        if e["tag"] == "CreditText" or context in seen:
            continue
        seen.add(context)
        note = "%s (%s), box %d x %d px" % (e["font"], FONT_NAMES.get(e["font"], ""), e["w"], e["h"])
        if e["place"] == "own" and len(e["own"]) > 2:
            note += " (1280 x 720: %d x %d px)" % (e["own"][2], e["own"][3])
        if e["h"] == 0:
            note = "%s (%s), drawn where the program places it" % (e["font"], FONT_NAMES.get(e["font"], ""))
        note += '. "^" breaks the line, "@" is a blank that does not break.'
        if "%d" in e["english"]:
            note += ' "%d" is the number of seconds.'
        out.append((context, e["english"], note))
    for line in make_texts.CREDITS.split("\n"):
        if line.startswith("_"):
            out.append(("CreditText", line[1:], "A line of the credits (font03); a line on its own, no breaks."))
    for key, english in make_texts.ROOT_KEYS:
        note = {"NonePLayerName": "An empty place in the player list (font01).",
                "GuestName": "The main menu greets a builder without a name with this word, in lower case (font04).",
                "GreetingMark": "Follows the builder's name in the main menu's greeting (French: U+00A0 then \"!\")."}.get(
                    key, "Shown in an error box as it is.")
        out.append((key, english, note))
    return out


PHRASE = re.compile(r'Tr\(\s*"([^"]+)"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\)')


def picture_entries(root):
    """(context, english, note) of every phrase drawn into a picture by the art generator."""
    out = []
    seen = set()
    files = sorted(glob.glob(os.path.join(root, "tools", "artgen", "**", "*.cpp"), recursive=True) +
                   glob.glob(os.path.join(root, "tools", "artgen", "**", "*.h"), recursive=True))
    for path in files:
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, start=1):
                for context, english in PHRASE.findall(line):
                    if (context, english) in seen or context == "context":
                        continue
                    seen.add((context, english))
                    out.append((context, english.encode().decode("unicode_escape").encode("latin-1").decode("utf-8"),
                                "Drawn into the picture %s (%s); the words shrink to fit, so keep them about "
                                "as long as the English." % (context, rel)))
    return out


def desktop_entries(root):
    """(context, english, note) of the desktop entry and the metainfo's summary and paragraphs."""
    out = []
    with open(os.path.join(root, "packaging", "vantero-vista.desktop.in"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key in ("Name", "GenericName", "Comment"):
                out.append(("desktop:" + key, value, "The desktop entry's %s." % key))
            elif key == "Keywords":
                out.append(("desktop:Keywords", value, "Search words of the desktop entry, each ended by ';' "
                            "(keep the English ones out; write the words of your language)."))
    for context, english in metainfo_texts(root):
        out.append((context, english, "The software centre's %s." % context.split(":")[1]))
    return out


def metainfo_texts(root):
    """(context, english) of the metainfo's summary and description paragraphs, in order."""
    with open(os.path.join(root, "packaging", "com.korvanegames.VanteroVista.metainfo.xml.in"), encoding="utf-8") as f:
        text = f.read()
    out = [("metainfo:summary", re.search(r"<summary>(.*?)</summary>", text, re.S).group(1).strip())]
    for i, p in enumerate(re.findall(r"<p>(.*?)</p>", text, re.S), start=1):
        out.append(("metainfo:p%d" % i, " ".join(p.split())))
    return out


def pot_text(root):
    lines = ["# Vantero Vista: the words of the game, for translators.",
             "# Generated by tools/i18n/make_pot.py; a catalogue per language is data/po/<code>.po.",
             "#", 'msgid ""', 'msgstr ""',
             '"Project-Id-Version: Vantero Vista\\n"',
             '"Report-Msgid-Bugs-To: Korvane Games\\n"',
             '"Language: \\n"',
             '"MIME-Version: 1.0\\n"',
             '"Content-Type: text/plain; charset=UTF-8\\n"',
             '"Content-Transfer-Encoding: 8bit\\n"', ""]
    for group in (text_entries(), picture_entries(root), desktop_entries(root)):
        for context, english, note in group:
            lines.append("#. " + note)
            lines.append("msgctxt " + catalogue.quote(context))
            lines.append("msgid " + catalogue.quote(english))
            lines.append('msgstr ""')
            lines.append("")
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = os.path.abspath(args[0] if args else os.path.join(HERE, "..", ".."))
    path = os.path.join(catalogue.po_folder(root), "vantero.pot")
    text = pot_text(root)
    if check:
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            print("%s is not what the sources make: run tools/i18n/make_pot.py" % path, file=sys.stderr)
            sys.exit(1)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
