#!/usr/bin/env python3
"""Writes the texts of Vantero Vista for both layouts and every language:
data/cfg/texts/r800x600_l<ID>.xml, data/cfg/texts/r1280x720_l<ID>.xml and the root keys
data/cfg/lang/l<ID>.xml, for the languages of tools/i18n/catalogue.py.

The English words live in this script; the other languages come from the translators'
catalogues data/po/<code>.po (msgctxt: the text id, msgid: the English words).

A text element carries its words and its place together, so every layout gets
its own file.  The words live once in this script; the places are given for
800 x 600 and moved for 1280 x 720 according to how the screen is placed:

  "abs"  an absolute place on a screen that is centred in 1280 x 720: X+240, Y+60
  "absx" only X is absolute (the program adds a computed Y): X+240
  "rel"  relative to something the program places (tip bubble, dialog, map): unchanged
  "own"  the two layouts have their own places (given explicitly)

Texts: "^" breaks a line, "@" is a non-breaking blank; "&" and "<" are escaped here.
Usage: make_texts.py [--check] [repository root]
  --check  write nothing; fail when a written file would differ or a translation is missing
"""
import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "i18n"))
import catalogue  # noqa: E402

# The words of the language being written (English until main() picks another).
tr = lambda context, english: english  # noqa: E731

CX, CY = 240, 60

TITLE = "font01"   # capitals for titles
BODY = "font03"    # the running text of dialogs, tips and help
SMALL = "font04"   # small print: descriptions, pin labels, legends

MONUMENTS = [
    # (title on the map, pin label, name on the player's parchment, legend)
    # The title is one line of font01 that stays inside the panel under the photo (about 265 px); the
    # legend is at most five lines of font04 below the panel's rule (see the map place below).
    ("The Great Pyramid", "Giza", "Giza",
     "Around 2560@BC the builders of King Khufu raised a mountain of limestone at Giza: two "
     "million blocks hauled up ramps. For almost four thousand years nothing on Earth stood taller."),
    ("Temple of Poseidon", "Sounion", "Sounion",
     "Around 440@BC the Athenians built a marble temple to the god of the sea on the cliffs of "
     "Cape Sounion. Sailors rounding Attica greeted its slender columns as the sign of home."),
    ("Pyramid of the Sun", "Teotihuacan", "Teotihuacan",
     "Around 200@AD the people of Teotihuacan piled earth and rubble into one of the largest "
     "pyramids of the Americas. It faces the setting sun along the Avenue of the Dead."),
    ("Hagia Sophia", "Hagia@Sophia", "Hagia@Sophia",
     "Emperor Justinian wanted the greatest church of his empire. By 537@AD ten thousand "
     "workers had raised it in Constantinople, its dome floating on a ring of forty windows."),
    ("Angkor Wat", "Angkor", "Angkor@Wat",
     "In the twelfth century the Khmer king Suryavarman@II built this temple city as a model "
     "of the universe. Its five lotus towers are mirrored in the moat at dusk."),
    ("Notre-Dame de Paris", "Notre-Dame", "Notre-Dame",
     "From 1163 masons, carpenters and glaziers worked for almost two centuries on the island "
     "in the Seine. Flying buttresses opened its walls to rose windows of coloured glass."),
    ("Himeji Castle", "Himeji", "Himeji",
     "Its white walls and sweeping roofs earned it the name White Heron Castle. Completed in "
     "1609 on a hill above the plain, its maze of gates and walls was never taken by force."),
]

TIPS = [
    # 1: the board settles for the first time
    "Swap two neighbouring gems to line up three or more of a kind. The arrow shows you a "
    "good first move!",
    # 2: first removal
    "Well done! Each gem you clear wears down the stone under it and sends bricks to the "
    "workers. Clear every tile to finish the stage.",
    # 3: bonus 1 on the board
    "Four in a row made a fire stone. Swap it or match it, and it sends fireballs to the "
    "left and right.",
    # 4: bonus 2 on the board
    "Five or more made a star stone! It sends fireballs in all four directions.",
    # 5: the time bar
    "Keep an eye on the water clock. If it runs dry the stage is lost, but every drop "
    "left over turns into points.",
    # 6: a box cannot be swapped
    "Stone blocks cannot be swapped. Clear the gems underneath and let the block drop.",
    # 7: a box on the board
    "Bring this block down to the bottom row. The mechanic pushes it onto the conveyor "
    "and the carriers take it to the site.",
    # 8: super bonus on the board
    "The great sun stone! It sweeps away a handful of gems, first the ones holding up "
    "the blocks.",
    # 9: every box delivered, tiles left
    "All blocks are on their way. Now clear the last stone tiles to finish the stage!",
    # 10: every tile cleared, boxes missing
    "The ground is clear! Now bring the remaining blocks down to the bottom row.",
]

HELP = [
    # 1, right of the match demonstration (its board 60..210 x 100..200)
    (230, 100, 200, 110, "Swap two neighbouring gems to make a line of three or more. "
     "Each line wears down the stone under it and throws bricks to your workers."),
    # 2, under the bonus demonstration (452..702 x 100..150); its bullet keeps clear of text 1
    (452, 160, 318, 80, "A line of four leaves a fire stone, a line of five a star stone. "
     "Their fireballs burn up the gems in their way."),
    # 3, right of the conveyor demonstration (which spans 40..396 x 228..388)
    (410, 240, 360, 84, "Stone blocks appear on the board. Bring them down to the bottom "
     "row: the mechanic pushes them onto the conveyor and the carriers haul them away."),
    # 4, right of the super bonus on its dais (centred at 474, 378)
    (530, 336, 245, 84, "Set off enough fire and star stones and a sun stone drops in. "
     "It clears gems where they matter most."),
    # 5, right of the grumbling worker
    (230, 440, 220, 84, "Workers need bricks. Leave them idle too long and they go home; "
     "when the last one leaves, the stage is lost."),
    # 6, right of the water clock the page draws beside it, the general goal
    (530, 428, 245, 96, "Clear every stone tile and deliver every block before the water "
     "clock runs dry to raise the next part of the monument."),
]

# Id, place, alignments and words. The years stand in font02 at the top of text 3's box: text 3
# (and 7, its singular) keeps to the bottom of a box 39 px high so that its baseline meets theirs,
# and text 4 keeps 10 px more below them.
CONGRATS = [
    (1, 150, 110, 500, 40, "center", None, "The seven wonders stand complete!"),
    (2, 150, 0, 500, 40, "center", None, "Your workers raised every monument in"),
    (3, -25, 0, 300, 39, "left", "bottom", "@building years"),
    (7, -25, 0, 300, 39, "left", "bottom", "@building year"),
    (4, 150, 10, 500, 40, "center", None, "History will remember you as"),
    (5, 150, 0, 500, 54, "center", None, "Now the world calls you again: every monument waits to be built once more, "
     "bigger and faster."),
    (6, 150, 0, 500, 40, "center", None, "Thank you for playing Vantero Vista!"),
]

# One screen line per source line; a lone blank makes an empty line. Lines marked with "_" are
# translated (the mark is not shown); names and licences stay as they are.
CREDITS = """VANTERO VISTA
 
_Game design
Lia Marrow
Teodor Quill
 
_Programming
Anselm Berg
Ida Voss
Rune Halvorsen
 
_Graphics and animation
Mira Castell
Oskar Lind
 
_Music and sound
Pavel Orsini
 
_Level design
Nadia Fenwick
 
_Testing
_The night shift of the Korvane studio
 
_Pictures, fonts and sounds
_made by our own tools
_artgen and audiogen with
_Cairo and Pango (LGPL)
_FluidSynth (LGPL 2.1 or later)
_libvorbis (BSD licence)
 
_Fonts
DejaVu Sans
_(Bitstream Vera licence;
_DejaVu changes in the public domain)
_Linux Libertine O and Display O
_(GPL 2 or later with the font
_exception, and SIL Open Font
Licence 1.1)
 
_Sound font
_Fluid R3 GM by Frank Wen
_(MIT licence)
 
_Built with
_SDL2 and SDL2_mixer (zlib licence)
_pugixml (MIT licence)
_ICU (Unicode licence)
_zlib (zlib licence)
_libpng (libpng licence)
_libjpeg-turbo (IJG and BSD licences)
_giflib (MIT licence)
_GoogleTest (BSD licence)
 
_Thanks to every builder
_who ever carried a stone
 
Korvane Games"""


ROOT_KEYS = [
    # Error boxes show these texts unchanged ("^" and "@" mean nothing there).
    ("MsgApplicationIsOnlyVistaCompatible",
     "Vantero Vista cannot start on this system: it needs a newer version of the operating system. "
     "The building site stays closed, sorry!"),
    ("MsgParentalControlFailed",
     "The parental controls of this computer do not allow Vantero Vista to start. Please ask the "
     "person who looks after this computer."),
    # The name of an empty place in the player list (font01)
    ("NonePLayerName", "Vacant"),
    # The main menu's greeting: "Welcome to the site," and below it the builder's name in lower case
    # (or this word when the name is empty) followed by the mark (font04)
    ("GuestName", "guest"),
    ("GreetingMark", "!"),
]


def context_of(tag, ident):
    """The catalogue context of a text: its id, with the number of a repeated one; the three pin
    labels of a monument share one."""
    if tag in ("YellowPinsText", "WhitePinsText", "YellowPinsTextSmall"):
        tag = "PinsText"
    return tag if ident is None else "%s:%d" % (tag, ident)


def credits_text():
    lines = []
    for line in CREDITS.split("\n"):
        lines.append(tr("CreditText", line[1:]) if line.startswith("_") else line)
    return "\n".join(lines)


def fixed(name, place, x, y, w, h, font, text, halign=None, valign=None, own=None, ident=None):
    context = context_of(name, ident)
    words = credits_text() if name == "CreditText" else tr(context, text)
    return dict(tag=name, id=ident, place=place, x=x, y=y, w=w, h=h, font=font, text=words,
                english=text, context=context, halign=halign, valign=valign, own=own)


def repeated(tag, ident, place, x, y, w, h, font, text, halign=None, valign=None):
    return fixed(tag, place, x, y, w, h, font, text, halign, valign, ident=ident)


def elements():
    E = []
    # Main menu: greeting (the player's name follows at X + 6, Y + 15 in font04); the menu picture
    # puts a parchment sheet under the box (12 px round it, 52 px high) so the dark print reads
    # on the sky
    E.append(fixed("WelcomeMenuText", "own", 24, 18, 160, 20, SMALL, "Welcome to the site,",
                   own=(40, 24)))
    descr = [
        ("PlayBtnDescr", "Start building, or pick up your tools where you left them."),
        ("FreePlayDisableBtnDescr", "Finish the first monument to play any monument you have built."),
        ("FreePlayEnableBtnDescr", "Build again any monument you have already finished."),
        ("PlayerBtnDescr", "Choose who is building, or add a new builder."),
        ("OptionsBtnDescr", "Sound, music, full screen and tips."),
        ("HelpBtnDescr", "How the building site works."),
        ("ScoresBtnDescr", "The finest builders of all time."),
        ("ExitBtnDescr", "Lay down your tools for today."),
    ]
    for name, text in descr:
        # 800 x 600: on the plate at (582, 465); 1280 x 720: on the parchment inset that the menu
        # picture sinks into the foot of the stele (10 px round this box), below the buttons
        E.append(fixed(name, "own", 592, 478, 180, 96, SMALL, text, "center", "center",
                       own=(975, 592, 190, 68)))
    # Welcome dialog after a new profile: the name (font03, 24 px) is drawn from 20 px above Y, so
    # the words are centred lower in the box to leave a clear gap under the name
    E.append(fixed("WelcometText", "abs", 200, 210, 400, 184, BODY,
                   "Welcome to the building site! Seven wonders of the world are waiting "
                   "for their builder. Match the gems, keep your workers busy and raise "
                   "them stone by stone.", "center", "center"))
    # Keyboard name entry (placed from the fixed point 215, 150)
    E.append(fixed("EnterYourNameText", "abs", 30, 40, 310, 40, BODY,
                   "Please enter your name:", "center"))
    E.append(fixed("LimitCharactersText", "abs", 30, 130, 310, 30, SMALL,
                   "Up to 12 letters, digits or blanks", "center"))
    # In the place of the limit while a refused name stands in the entry
    E.append(fixed("NameTakenText", "abs", 30, 130, 310, 30, SMALL,
                   "Another builder has this name", "center"))
    E.append(fixed("NewPlayerText", "abs", 30, 40, 310, 40, BODY, "New builder", "center"))
    # Controller name entry
    E.append(fixed("ControllerEnterYourNameText", "abs", 200, 120, 400, 40, BODY,
                   "Enter your name (8 letters at most)", "center"))
    # Player list and its parchment
    E.append(fixed("PlayAsText", "abs", 230, 80, 340, 60, BODY,
                   "Who is building today?", "center"))
    E.append(fixed("AdventureText", "absx", 265, 50, 270, 20, SMALL, "Campaign"))
    # Dialogs on ui/confirm/confirm (356 x 252, its parchment face 20..334 x 20..230, buttons
    # from y + 180): the texts span the face less 5 px a side; the delete question stands below
    # the builder's name, which the dialog draws at y + 34
    E.append(fixed("AreYouSureText", "rel", 25, 66, 306, 100, BODY,
                   "Send this builder home for good?", "center", "center"))
    E.append(fixed("GameWillSaveText", "rel", 25, 110, 306, 50, SMALL,
                   "Your finished stages are kept; the stage you are playing starts over.",
                   "center", "center"))
    E.append(fixed("ExitText", "rel", 25, 35, 306, 70, BODY,
                   "Put down your tools^and leave?", "center", "center"))
    # Layout dialog: the title clear of the frame; the setting centred between the arrows
    # (left arrow ends at +85, right arrow starts at +272, both 28 high from +82)
    E.append(fixed("ResolutionTitle", "rel", 25, 24, 306, 30, BODY, "Screen layout", "center"))
    E.append(fixed("ChangeResolutionText", "rel", 25, 52, 306, 30, SMALL,
                   "Takes effect at the next start.", "center"))
    E.append(fixed("Resolution0", "rel", 88, 78, 182, 36, SMALL, "800 x 600 only", "center", "center"))
    E.append(fixed("Resolution1", "rel", 88, 78, 182, 36, SMALL, "Wide screen allowed", "center", "center"))
    E.append(fixed("Resolution2", "rel", 88, 78, 182, 36, SMALL, "Best for this screen", "center", "center"))
    E.append(fixed("ScreenFill0", "rel", 88, 122, 182, 36, SMALL, "Original size", "center", "center"))
    E.append(fixed("ScreenFill1", "rel", 88, 122, 182, 36, SMALL, "Fill the screen", "center", "center"))
    E.append(fixed("ChangeResolutionText1", "rel", 25, 35, 306, 80, BODY,
                   "Keep playing in full screen?", "center", "center"))
    E.append(fixed("ChangeResolutionText2", "rel", 25, 120, 306, 40, SMALL,
                   "Back to the window in %d seconds", "center", "center"))
    # Options dialog (376 x 524, centred at 212, 38): absolute place, above the rule at +112
    E.append(fixed("OptionsText", "abs", 255, 68, 290, 70, BODY,
                   "Site settings^Effects, music, full screen, tips", "center"))
    # The names of the two switches, on the plates beside them (the plates span +112..+332 x
    # +326..+348 and +375..+397 of the dialog at 212, 38)
    E.append(fixed("FullScreenText", "abs", 336, 362, 196, 28, BODY, "Full screen", "left", "center"))
    E.append(fixed("TipsText", "abs", 336, 411, 196, 28, BODY, "Tips", "left", "center"))
    # Credits: only the font and the lines count
    E.append(fixed("CreditText", "rel", 0, 0, 0, 0, BODY, CREDITS))

    # Tip bubble ui/tips/bg02 (240 x 250): below the close button (+190, +15, rows 15..38), above
    # the tips-off button (+30, +203), inside the frame; at most six lines of font03 (162 px with
    # the row space that the centring counts)
    for i, text in enumerate(TIPS, start=1):
        E.append(repeated("Tip", i, "rel", 16, 39, 208, 162, BODY, text, "center", "center"))
    for i, (x, y, w, h, text) in enumerate(HELP, start=1):
        E.append(repeated("Help", i, "abs", x, y, w, h, SMALL, text))
    # Map: title and legend on the panel under the photo (panel 522..794 x 171..333, its rule
    # at y 208, the information scroll from MapScreenNfoScrollY 330); pins labelled beside
    # their pins (one line of font04, 19 px), clear of the monuments' pictures beside the pins and of
    # the sign that hangs below any pin to the right. Pins 3, 5 and 6 stand one above the other: the
    # label of 5 sits on the right just above the sign of 3; that of 6 goes left of its pin, below
    # the sign of 4
    pins = [(182, 371, "left"), (171, 308, "right"), (160, 196, "left"), (3, 170, "center"),
            (166, 216, "left"), (14, 254, "right"), (83, 333, "left")]
    for i, (title, pin, short, legend) in enumerate(MONUMENTS, start=1):
        E.append(repeated("MapScreenTitle", i, "rel", 515, 175, 275, 32, TITLE, title, "center"))
    for i, (title, pin, short, legend) in enumerate(MONUMENTS, start=1):
        E.append(repeated("LegendText", i, "rel", 533, 214, 250, 110, SMALL, legend))
    for i, (title, pin, short, legend) in enumerate(MONUMENTS, start=1):
        x, y, al = pins[i - 1]
        w = 120 if al == "center" else 130
        for tag in ("YellowPinsText", "WhitePinsText", "YellowPinsTextSmall"):
            E.append(repeated(tag, i, "rel", x, y, w, 20, SMALL, pin, al))
    for i, (title, pin, short, legend) in enumerate(MONUMENTS, start=1):
        E.append(repeated("LevelNameText", i, "absx", 265, 28, 270, 20, SMALL, short))
    for i, x, y, w, h, al, valign, text in CONGRATS:
        place = "abs" if i == 1 else "absx"
        E.append(repeated("CongratsText", i, place, x, y, w, h, BODY, text, al, valign))
    return E


def attributes(e, big):
    x, y, w, h = e["x"], e["y"], e["w"], e["h"]
    if big:
        if e["place"] == "abs":
            x, y = x + CX, y + CY
        elif e["place"] == "absx":
            x = x + CX
        elif e["place"] == "own":
            own = e["own"]
            x, y = own[0], own[1]
            if len(own) > 2:
                w, h = own[2], own[3]
    a = []
    if e["id"] is not None:
        a.append('Id="%d"' % e["id"])
    if e["tag"] != "CreditText":
        a += ['X="%d"' % x, 'Y="%d"' % y, 'Width="%d"' % w, 'Height="%d"' % h]
        if e["halign"]:
            a.append('HAlign="%s"' % e["halign"])
        if e["valign"]:
            a.append('VAlign="%s"' % e["valign"])
    a.append('FontName="%s"' % e["font"])
    return " ".join(a)


SECTIONS = {
    "WelcomeMenuText": "Main menu", "WelcometText": "Welcome dialog",
    "EnterYourNameText": "Name entry", "PlayAsText": "Player list",
    "AreYouSureText": "Dialogs (placed on the dialog picture)", "OptionsText": "Options",
    "CreditText": "Credits (one screen line per source line; a lone blank makes an empty line)",
    "Tip": "Tips (placed on the tip bubble)", "Help": "Help screen",
    "MapScreenTitle": "Map: monument titles", "LegendText": "Map: legends",
    "YellowPinsText": "Map: pin labels (normal, highlighted, pressed)",
    "LevelNameText": "Player list: the builder's current monument",
    "CongratsText": "Congratulations after the whole campaign",
}


def file_bytes(text):
    """English stays plain ASCII; the other languages are UTF-8 with a byte-order mark, which the
    configuration reader takes for what it is."""
    try:
        return text.encode("ascii")
    except UnicodeEncodeError:
        return b"\xef\xbb\xbf" + text.encode("utf-8")


def texts_file(big, title, language):
    ident, code, name = language
    out = ["<!-- Vantero Vista: %s texts (language %d), layout %s." % (
               "English" if code == "en" else name, ident, title),
           "     Generated by tools/leveldesign/make_texts.py; edit the words %s. -->" % (
               "there" if code == "en" else "in data/po/%s.po" % code)]
    done = set()
    for e in elements():
        tag = e["tag"]
        if tag in SECTIONS and tag not in done:
            done.add(tag)
            out.append("")
            out.append("<!-- %s -->" % SECTIONS[tag])
        body = escape(e["text"])
        if "[%" in body:
            raise SystemExit("directive opener in a text: " + tag)
        if tag == "CreditText":
            out.append("<CreditText %s>%s</CreditText>" % (attributes(e, big), body))
        else:
            out.append("<%s %s>%s</%s>" % (tag, attributes(e, big), body, tag))
    return file_bytes("\n".join(out) + "\n")


def root_keys_file(language):
    ident, code, name = language
    out = ["[% NOTE Vantero Vista: {0} root keys (language {1}).".format(
               "English" if code == "en" else name, ident),
           "   Generated by tools/leveldesign/make_texts.py; edit the words {0}.".format(
               "there" if code == "en" else "in data/po/%s.po" % code),
           "   Attribute fragment of the root element: Config.xml pastes it into <Vantero ...>.",
           '   Error boxes show these texts unchanged ("^" and "@" mean nothing there). %]']
    for key, english in ROOT_KEYS:
        words = tr(key, english)
        if "[%" in words:
            raise SystemExit("directive opener in a text: " + key)
        out.append("%s=%s" % (key, quoteattr(words, {'"': "&quot;"}) if '"' in words else '"%s"' % escape(words)))
    return file_bytes("\n".join(out) + "\n")


def outputs(root, language):
    """(path, bytes) of every file written for one language."""
    ident = language[0]
    texts = os.path.join(root, "data", "cfg", "texts")
    return [
        (os.path.join(texts, "r800x600_l%d.xml" % ident), texts_file(False, "800 x 600", language)),
        (os.path.join(texts, "r1280x720_l%d.xml" % ident), texts_file(True, "1280 x 720", language)),
        (os.path.join(root, "data", "cfg", "lang", "l%d.xml" % ident), root_keys_file(language)),
    ]


def main():
    global tr
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..")
    failures = []
    for language in catalogue.LANGUAGES:
        code = language[1]
        if code != "en" and not os.path.exists(os.path.join(catalogue.po_folder(root), code + ".po")):
            continue
        translator = catalogue.Translator(root, code)
        tr = translator
        for path, data in outputs(root, language):
            if check:
                old = open(path, "rb").read() if os.path.exists(path) else None
                if old != data:
                    failures.append("%s is not what the words make: run tools/leveldesign/make_texts.py" % path)
            else:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
        for context, english in sorted(set(translator.missing)):
            failures.append("%s.po has no translation for %s: %r" % (code, context, english))
    for line in failures:
        print(line, file=sys.stderr)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
