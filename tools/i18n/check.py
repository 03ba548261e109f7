#!/usr/bin/env python3
"""Checks the translators' catalogues against the sources: the template and the generated text
files are current, every catalogue passes msgfmt --check, translates every entry of the template
(none left empty or fuzzy) and keeps what the game needs of the markup.

Usage: check.py [--msgfmt PATH]
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import catalogue  # noqa: E402


def template_entries():
    """(context, english) of every entry of the template."""
    entries = catalogue.read_po_all(os.path.join(catalogue.po_folder(ROOT), "vantero.pot"))
    return [key for key in entries if key[1]]


def markup_faults(context, english, words):
    faults = []
    if english.count("%d") != words.count("%d"):
        faults.append('keeps "%d" as often as the English')
    shown_as_is = context.startswith(("Msg", "desktop:", "metainfo:"))
    if shown_as_is and "@" in words:
        faults.append('"@" is shown as it is here; use U+00A0 for a blank that does not break')
    if "\u202f" in words:
        faults.append("U+202F is in no font; use U+00A0 or \"@\"")
    if context == "desktop:Keywords" and not words.endswith(";"):
        faults.append("every keyword ends with ';'")
    return faults


def main():
    msgfmt = "msgfmt"
    if "--msgfmt" in sys.argv:
        msgfmt = sys.argv[sys.argv.index("--msgfmt") + 1]
    failures = []
    for command in ([os.path.join(HERE, "make_pot.py"), "--check", ROOT],
                    [os.path.join(ROOT, "tools", "leveldesign", "make_texts.py"), "--check", ROOT],
                    [os.path.join(HERE, "desktop.py"), "table", "--check"]):
        result = subprocess.run([sys.executable] + command, capture_output=True, text=True)
        if result.returncode != 0:
            failures.append(result.stderr.strip())
    wanted = template_entries()
    for _, code, _ in catalogue.TRANSLATED:
        path = os.path.join(catalogue.po_folder(ROOT), code + ".po")
        if not os.path.exists(path):
            failures.append("%s is missing" % path)
            continue
        result = subprocess.run([msgfmt, "--check", "-o", os.devnull, path], capture_output=True, text=True)
        if result.returncode != 0:
            failures.append("msgfmt --check %s:\n%s" % (path, result.stderr.strip()))
        translated = catalogue.read_po(path)
        for context, english in wanted:
            words = translated.get((context, english))
            if words is None:
                failures.append("%s.po: no translation for %s %r" % (code, context, english))
                continue
            for fault in markup_faults(context, english, words):
                failures.append("%s.po, %s: %s" % (code, context, fault))
    for line in failures:
        print(line, file=sys.stderr)
    if failures:
        print("%d faults in the catalogues" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("catalogues complete and current: %s" % ", ".join(code for _, code, _ in catalogue.TRANSLATED))


if __name__ == "__main__":
    main()
