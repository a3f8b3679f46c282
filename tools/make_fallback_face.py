#!/usr/bin/python3
"""Builds the face compiled into the program for when no font file can be found.

It is a subset of NanumGothicBold (Debian's fonts-nanum): printable ASCII, the
2,350 Hangul syllables of KS X 1001 (every syllable of everyday Korean, and every
syllable the game shows) and the few symbols the game uses. The OFL forbids a
modified font to keep the reserved names, so every name record is rewritten.

Usage: tools/make_fallback_face.py [source.ttf] [output.ttf]
Needs Debian's fonttools package; the output is committed, so builds do not.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
OUTPUT = "app/fallback_face/JogakmalFallback.ttf"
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


def rename(font):
    names = font["name"]
    replacements = {
        1: FAMILY,
        3: f"{POSTSCRIPT};subset of NanumGothicBold",
        4: f"{FAMILY} Bold",
        6: POSTSCRIPT,
        16: FAMILY,
        18: f"{FAMILY} Bold",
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
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else OUTPUT
    characters = wanted_characters()
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.hinting = False
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(characters))
    subsetter.subset(font)
    rename(font)
    font.save(output)
    print(f"{output}: {len(characters)} characters")


if __name__ == "__main__":
    main()
