"""The game's translation catalogues: gettext PO files in data/po, one per language, with the
English words as msgid and the place of the words (a text id, a picture) as msgctxt.

Read by the text writer (tools/leveldesign/make_texts.py), the desktop files writer and the
template writer; the art generator reads the same files with its own reader.
"""
import os

# The six language families: Windows identifier, PO code, the language's own name.
LANGUAGES = [
    (1033, "en", "English"),
    (1036, "fr", "Français"),
    (1040, "it", "Italiano"),
    (3082, "es", "Español"),
    (1031, "de", "Deutsch"),
    (1043, "nl", "Nederlands"),
]
TRANSLATED = [lang for lang in LANGUAGES if lang[0] != 1033]


def po_folder(root):
    return os.path.join(root, "data", "po")


def _unquote(text):
    """The value of one PO string literal (without its quotes)."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """{(msgctxt, msgid): msgstr} of a PO file; untranslated and fuzzy entries are left out."""
    return read_po_all(path, translated_only=True)


def read_po_all(path, translated_only=False):
    """{(msgctxt, msgid): msgstr} of every entry of a PO file (or of a template)."""
    entries = {}
    current = {}
    flags = ""
    field = None

    def flush():
        nonlocal current, flags, field
        keep = current.get("msgstr") and "fuzzy" not in flags if translated_only else "msgstr" in current
        if current.get("msgid") and keep:
            entries[(current.get("msgctxt"), current["msgid"])] = current["msgstr"]
        current, flags, field = {}, "", None

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line:
                continue  # msgfmt reads blank lines inside an entry too; the next entry ends this one
            if line.startswith("#"):
                if "msgstr" in current:
                    flush()
                if line.startswith("#,"):
                    flags += line
                continue
            key = line.split(" ", 1)[0]
            if key in ("msgctxt", "msgid", "msgstr"):
                if key != "msgstr" and "msgstr" in current:
                    flush()
                field = key
                current[key] = _unquote(line[len(key):].strip()[1:-1])
            elif line.startswith('"') and field:
                current[field] += _unquote(line[1:-1])
    flush()
    return entries


class Translator:
    """Words for one language: English where the catalogue has no translation."""

    def __init__(self, root, code):
        self.code = code
        self.entries = {}
        if code != "en":
            self.entries = read_po(os.path.join(po_folder(root), code + ".po"))
        self.missing = []

    def __call__(self, context, english):
        if self.code == "en":
            return english
        found = self.entries.get((context, english))
        if found is None:
            self.missing.append((context, english))
            return english
        return found


def quote(text):
    """One PO string literal; long texts are split after blanks, as msgmerge does."""
    esc = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    if len(esc) <= 70 and "\\n" not in esc:
        return '"%s"' % esc
    parts = []
    line = ""
    for word in _split_keep(esc):
        if len(line) + len(word) > 76 and line:
            parts.append(line)
            line = ""
        line += word
    if line:
        parts.append(line)
    return '""\n' + "\n".join('"%s"' % p for p in parts)


def _split_keep(text):
    """Words with their following blank (or \\n) kept."""
    out = []
    word = ""
    i = 0
    while i < len(text):
        word += text[i]
        if text[i] == " " or text[i:i + 2] == "\\n":
            if text[i:i + 2] == "\\n":
                word += "n"
                i += 1
            out.append(word)
            word = ""
        i += 1
    if word:
        out.append(word)
    return out
