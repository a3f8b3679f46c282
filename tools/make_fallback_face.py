#!/usr/bin/python3
"""Builds the face compiled into the program for when no font file can be found.

It is a subset of NanumGothicBold (Debian's fonts-nanum): printable ASCII, the
2,350 Hangul syllables of KS X 1001 (every syllable of everyday Korean, and every
syllable the game shows) and the few symbols the game uses. The OFL forbids a
modified font to keep the reserved names, so every name record is rewritten.

With --web CHARS_FILE it builds the browser build's face instead: only the
characters in CHARS_FILE (the output of the text_inventory program: every
character of every game text) but for Hangul, of which it keeps 가 alone, to
keep the download small.

Usage: tools/make_fallback_face.py [--web CHARS_FILE] [source.ttf] [output.ttf]
Needs Debian's fonttools package; the output is committed, so builds do not.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
OUTPUT = "screens/fallback_face/JogakmalFallback.ttf"
WEB_OUTPUT = "screens/fallback_face/JogakmalWebFace.ttf"
FAMILY = "Jogakmal Fallback"
POSTSCRIPT = "JogakmalFallback-Bold"
SYMBOLS = "○●·…‘’“”―–—~※"


def ks_x_1001_syllables():
    syllables = []
    for lead in range(0xB0, 0xC9):
        for trail in range(0xA1, 0xFF):
            try:
                syllables.append(bytes([lead, trail]).decode("euc_kr"))
            except UnicodeDecodeError:
                pass
    return syllables


def wanted_characters():
    ascii_printable = [chr(c) for c in range(0x20, 0x7F)]
    return ascii_printable + ks_x_1001_syllables() + list(SYMBOLS)


def rename(font, family, postscript):
    names = font["name"]
    replacements = {
        1: family,
        3: f"{postscript};subset of NanumGothicBold",
        4: f"{family} Bold",
        6: postscript,
        16: family,
        18: f"{family} Bold",
    }
    for record in list(names.names):
        if record.nameID in replacements:
            record.string = replacements[record.nameID]
        elif record.nameID in (17,):
            record.string = "Bold"
        elif record.nameID in (0, 13, 14, 2):
            continue
        elif record.nameID > 6:
            names.names.remove(record)


def main():
    args = sys.argv[1:]
    family, postscript, output = FAMILY, POSTSCRIPT, OUTPUT
    characters = wanted_characters()
    if args[:1] == ["--web"]:
        with open(args[1], encoding="utf-8") as listing:
            # Printable ASCII too, so digits and signs of any score can be measured.
            # Of Hangul only 가: the page draws the text, and the game only
            # measures it; every syllable of the source face has one advance
            # and no kerning, and so has .notdef, which stands for any
            # syllable the face lacks.
            listed = {c for c in listing.read().strip() if not "\uac00" <= c <= "\ud7a3"}
            characters = sorted(listed | {chr(c) for c in range(0x20, 0x7F)} | {"가"})
        family, postscript, output = "Jogakmal Web", "JogakmalWeb-Bold", WEB_OUTPUT
        args = args[2:]
    source = args[0] if len(args) > 0 else SOURCE
    output = args[1] if len(args) > 1 else output
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.hinting = False
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(characters))
    subsetter.subset(font)
    rename(font, family, postscript)
    font.save(output)
    print(f"{output}: {len(characters)} characters")


if __name__ == "__main__":
    main()
