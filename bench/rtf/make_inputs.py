#!/usr/bin/env python3
"""Writes realistic RTF documents of about 5 KB, 50 KB, 1 MB and 10 MB for the reader benchmark,
and two of about 1 MB in shapes that once cost time out of proportion to their size: a table of
many rows, and text that switches among thousands of fonts.

Usage: make_inputs.py OUTPUT_DIR

Each document is a run of sections like the program's guidance documents: a heading, paragraphs
with bold and italic phrases, a bulleted list, a numbered list, now and then a hyperlink or a small
table, and letters written as code-page escapes (\\'e9) and Unicode escapes (\\u8211?).
The output is the same on every run.
"""
import os
import random
import sys

SIZES = {"5k": 5_000, "50k": 50_000, "1m": 1_000_000, "10m": 10_000_000}

WORDS = (
    "heat wet bulb globe temperature players athletes coaches practice rest water shade "
    "humidity sun wind acclimatization illness exertional stroke cramps exhaustion cooling "
    "immersion ice towels breaks minutes hour field track court game match event schedule "
    "guideline risk level moderate high very dangerous cancel modify reduce equipment helmet "
    "pads uniform drink fluid sweat body core monitor symptoms dizziness nausea confusion "
    "medical staff emergency plan trainer parents children youth adults weather forecast"
).split()
# Letters that need escapes: Windows-1252 bytes and Unicode code points.
ESCAPED = ["caf\\'e9", "na\\'efve", "\\'93quoted\\'94", "\\'91rest\\'92", "5\\'966",
           "\\'b0F", "\\'bd hour", "r\\u233?sum\\u233?", "\\u8211? range", "\\u8364?5",
           "\\u8220?note\\u8221?", "\\u8226? dot"]

HEADER = ("{\\rtf1\\ansi\\ansicpg1252\\deff0"
          "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fcharset2 Symbol;}"
          "{\\f2\\froman\\fcharset0 Times New Roman;}}\n"
          "{\\colortbl ;\\red128\\green0\\blue0;\\red0\\green40\\blue104;\\red0\\green0\\blue255;}\n"
          "{\\*\\generator make_inputs;}{\\info{\\title Benchmark document}}\n"
          "\\viewkind4\\uc1\n")


def sentence(rng):
    words = []
    for _ in range(rng.randint(8, 22)):
        r = rng.random()
        w = rng.choice(WORDS)
        if r < 0.05:
            w = "{\\b " + w + "}"
        elif r < 0.08:
            w = "{\\i " + w + "}"
        elif r < 0.11:
            w = rng.choice(ESCAPED)
        words.append(w)
    text = " ".join(words)
    return text[0].upper() + text[1:] + ". "


def paragraph(rng):
    return ("\\pard\\sa120\\plain\\f0\\fs20 "
            + "".join(sentence(rng) for _ in range(rng.randint(2, 5))) + "\\par\n")


def section(rng, n):
    out = ["\\pard\\keepn\\sb240\\sa60\\plain\\f0\\fs28\\b\\cf2 Section %d: %s %s\\par\n"
           % (n, rng.choice(WORDS).capitalize(), rng.choice(WORDS))]
    for _ in range(rng.randint(1, 3)):
        out.append(paragraph(rng))
    for _ in range(rng.randint(2, 5)):
        out.append("\\pard\\li360\\fi-360\\sa60\\plain\\f0\\fs20{\\pntext\\f1\\'b7\\tab}"
                   "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}" + sentence(rng) + "\\par\n")
    for i in range(rng.randint(0, 3)):
        out.append("\\pard\\li360\\fi-360\\sa60\\plain\\f0\\fs20{\\pntext %d.\\tab}"
                   "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}" % (i + 1)
                   + sentence(rng) + "\\par\n")
    if rng.random() < 0.3:
        out.append("\\pard\\sa120\\plain\\f0\\fs20 See {\\field{\\*\\fldinst HYPERLINK "
                   "\"https://example.org/heat/%d\"}{\\fldrslt{\\ul\\cf3 the guidance page}}} "
                   "for more.\\par\n" % n)
    if rng.random() < 0.15:
        for r in range(3):
            out.append("\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000"
                       "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx6000\\pard\\intbl\\plain\\f0\\fs20 "
                       "%s\\cell %s\\cell\\row\n" % (rng.choice(WORDS), sentence(rng)))
    out.append(paragraph(rng))
    return "".join(out)


def make(target, seed):
    rng = random.Random(seed)
    parts = [HEADER]
    size = len(HEADER)
    n = 1
    while size < target:
        s = section(rng, n)
        parts.append(s)
        size += len(s)
        n += 1
    parts.append("}\n")
    return "".join(parts)


def long_table(target):
    rows, size, n = [], 0, 0
    while size < target:
        row = ("\\trowd\\trgaph108\\cellx2000\\cellx6000\\pard\\intbl Level %d\\cell "
               "Advice for level %d\\cell\\row\n" % (n, n))
        rows.append(row)
        size += len(row)
        n += 1
    return "{\\rtf1\\ansi\n" + "".join(rows) + "}\n"


def many_fonts(target):
    fonts = "".join("{\\f%d\\fswiss Font %d;}" % (i, i) for i in range(4000))
    parts, size, n = ["{\\rtf1\\ansi{\\fonttbl" + fonts + "}\n\\pard "], 0, 0
    while size < target:
        part = "{\\f%d word %d} " % (n * 7919 % 4000, n)
        parts.append(part if n % 20 else part + "\\par\n")
        size += len(part)
        n += 1
    return "".join(parts) + "}\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size in SIZES.items():
        with open(os.path.join(out, "doc-%s.rtf" % name), "w", encoding="ascii", newline="\n") as f:
            f.write(make(size, seed=size))
    for name, text in (("table", long_table(1_000_000)), ("fonts", many_fonts(1_000_000))):
        with open(os.path.join(out, "doc-%s.rtf" % name), "w", encoding="ascii", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
