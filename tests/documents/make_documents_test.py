#!/usr/bin/env python3
"""Tests of scripts/make-documents, run on small sources in a scratch copy of the tree.

Usage: make_documents_test.py PATH/TO/make-documents
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None


class Tree:
    """A scratch tree holding a copy of the generator and the given sources."""

    def __init__(self, sources):
        self.root = tempfile.mkdtemp(prefix="make-documents-test-")
        os.makedirs(os.path.join(self.root, "scripts"))
        os.makedirs(os.path.join(self.root, "documents", "src"))
        shutil.copy(SCRIPT, os.path.join(self.root, "scripts", "make-documents"))
        for name, text in sources.items():
            self.write_source(name, text)

    def write_source(self, name, text):
        with open(self.path("documents", "src", name + ".txt"), "w", encoding="utf-8") as f:
            f.write(text)

    def write_shared(self, name, text):
        os.makedirs(self.path("documents", "src", "shared"), exist_ok=True)
        with open(self.path("documents", "src", "shared", name + ".txt"), "w", encoding="utf-8") as f:
            f.write(text)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def run(self, *args):
        return subprocess.run(
            [sys.executable, self.path("scripts", "make-documents"), *args],
            capture_output=True,
            text=True,
            encoding="utf-8",
        )

    def rtf(self, name):
        with open(self.path("documents", name + ".rtf"), "rb") as f:
            return f.read()

    def remove(self):
        shutil.rmtree(self.root)


class Escapes(unittest.TestCase):
    # (what it checks, source paragraph, the RTF it must become)
    CASES = [
        ("windows-1252 letter", "café", rb"caf\'e9"),
        ("curly quotes and dash", "“a” – b", rb"\'93a\'94 \'96 b"),
        ("degree and plus-minus", "±1.1 °C", rb"\'b11.1 \'b0C"),
        ("outside windows-1252", "≥ 30", rb"\u8805? 30"),
        ("beyond the BMP as a surrogate pair", "x 😀", rb"x \u-10179?\u-8704?"),
        ("no-break space", "30\u00a0°C", rb"30\~\'b0C"),
        ("bold, italic, both", "**b** *i* ***bi***", rb"{\b b} {\i i} {\b\i bi}"),
        ("escaped and lone asterisks", r"Pregnancy, \* and a * b", rb"Pregnancy, * and a * b"),
    ]

    def test_paragraph_text(self):
        for label, source, expected in self.CASES:
            with self.subTest(label):
                tree = Tree({"Doc": "# T\n\n" + source + "\n"})
                try:
                    result = tree.run()
                    self.assertEqual(result.returncode, 0, result.stderr)
                    body = tree.rtf("Doc").split(b"\n")[4]
                    self.assertEqual(body, rb"\pard\sa120\plain\f0\fs20 " + expected + rb"\par")
                finally:
                    tree.remove()


class Blocks(unittest.TestCase):
    SOURCE = (
        "# The Title\n"
        "\n"
        "## A heading\n"
        "First line\n"
        "second line.\n"
        "- one\n"
        "  continued\n"
        "- two\n"
        "\n"
        "3. three\n"
        "3. four\n"
    )

    def setUp(self):
        self.tree = Tree({"Risk Score  75 recommendation": self.SOURCE})

    def tearDown(self):
        self.tree.remove()

    def test_plain_text_is_what_the_reader_should_show(self):
        result = self.tree.run("--plain", "\\Risk Score  75 recommendation.rtf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(
            result.stdout,
            "The Title\nA heading\nFirst line second line.\n"
            "\u2022\tone continued\n\u2022\ttwo\n3.\tthree\n4.\tfour\n",
        )

    def test_rtf_paragraphs(self):
        self.assertEqual(self.tree.run().returncode, 0)
        data = self.tree.rtf("Risk Score  75 recommendation")
        self.assertTrue(data.startswith(rb"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss"))
        lines = data.split(b"\n")
        self.assertIn(rb"\pard\keepn\sa180\plain\f0\fs32\b\cf1 The Title\par", lines)
        self.assertIn(rb"\pard\keepn\sb240\sa60\plain\f0\fs26\b\cf2 A heading\par", lines)
        self.assertIn(
            rb"\pard\li360\fi-360\sa60\plain\f0\fs20{\pntext\f0\'95\tab}"
            rb"{\*\pn\pnlvlblt\pnf0\pnindent360{\pntxtb\'95}}one continued\par",
            lines,
        )
        # The last item of a list keeps a paragraph's space below it.
        self.assertIn(rb"\pard\li360\fi-360\sa120\plain\f0\fs20{\pntext\f0 4.\tab}four\par", lines)
        self.assertEqual(data.count(b"{"), data.count(b"}"))

    def test_output_is_deterministic(self):
        self.tree.run()
        first = self.tree.rtf("Risk Score  75 recommendation")
        os.remove(self.tree.path("documents", "Risk Score  75 recommendation.rtf"))
        self.tree.run()
        self.assertEqual(self.tree.rtf("Risk Score  75 recommendation"), first)


class Check(unittest.TestCase):
    def setUp(self):
        self.tree = Tree({"A": "# A\n", "B": "# B\n"})
        self.assertEqual(self.tree.run().returncode, 0)

    def tearDown(self):
        self.tree.remove()

    def test_up_to_date(self):
        result = self.tree.run("--check")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_reports_stale_missing_and_extra_and_writes_nothing(self):
        self.tree.write_source("A", "# A changed\n")
        os.remove(self.tree.path("documents", "B.rtf"))
        with open(self.tree.path("documents", "C.rtf"), "wb") as f:
            f.write(b"{\\rtf1 C}")
        result = self.tree.run("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("stale: documents/A.rtf", result.stderr)
        self.assertIn("missing: documents/B.rtf", result.stderr)
        self.assertIn("no source: documents/C.rtf", result.stderr)
        self.assertFalse(os.path.exists(self.tree.path("documents", "B.rtf")))
        self.assertIn(rb"\cf1 A\par", self.tree.rtf("A"))  # the old title, left as it was


class SharedParts(unittest.TestCase):
    def setUp(self):
        self.tree = Tree({"A": "# A\n@include box\n\nAfter.\n"})
        self.tree.write_shared("box", "## Box\n- one\n  continued\n")

    def tearDown(self):
        self.tree.remove()

    def test_part_stands_in_for_its_line_and_is_no_document(self):
        result = self.tree.run("--plain", "A")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "A\nBox\n\u2022\tone continued\nAfter.\n")
        self.assertEqual(self.tree.run().returncode, 0)
        self.assertFalse(os.path.exists(self.tree.path("documents", "box.rtf")))

    def test_changed_part_makes_its_documents_stale(self):
        self.assertEqual(self.tree.run().returncode, 0)
        self.tree.write_shared("box", "## Box changed\n")
        result = self.tree.run("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("stale: documents/A.rtf", result.stderr)

    def test_fault_in_a_part_names_the_part_and_its_line(self):
        self.tree.write_shared("box", "## Box\n\nthe **bold part\n")
        result = self.tree.run()
        self.assertEqual(result.returncode, 2)
        self.assertIn("documents/src/shared/box.txt:3:", result.stderr)

    def test_unknown_part_and_nested_include_are_refused(self):
        self.tree.write_source("A", "# A\n@include nothing\n")
        self.assertIn('no shared part "nothing"', self.tree.run().stderr)
        self.tree.write_source("A", "# A\n@include box\n")
        self.tree.write_shared("box", "@include box\n")
        result = self.tree.run()
        self.assertEqual(result.returncode, 2)
        self.assertIn("documents/src/shared/box.txt:1:", result.stderr)


class Verdicts(unittest.TestCase):
    VERDICTS = "# a comment\n\nRisk Score  75 recommendation\tScore 75: cut it to 30 °C (86 °F).\n"

    def setUp(self):
        self.tree = Tree({"Risk Score  75 recommendation": "# Title\n\nBody.\n", "Other": "# O\n"})
        self.write(self.VERDICTS)

    def tearDown(self):
        self.tree.remove()

    def write(self, text):
        with open(self.tree.path("documents", "src", "verdicts.txt"), "w", encoding="utf-8") as f:
            f.write(text)

    def test_verdict_is_the_bold_line_under_its_title_and_no_document(self):
        result = self.tree.run("--plain", "Risk Score  75 recommendation")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "Title\nScore 75: cut it to 30 °C (86 °F).\nBody.\n")
        self.assertEqual(self.tree.run("--plain", "Other").stdout, "O\n")
        self.assertEqual(self.tree.run().returncode, 0)
        lines = self.tree.rtf("Risk Score  75 recommendation").split(b"\n")
        self.assertEqual(lines[4], rb"\pard\sa120\plain\f0\fs20\b Score 75: cut it to 30 \'b0C (86 \'b0F).\par")
        self.assertFalse(os.path.exists(self.tree.path("documents", "verdicts.rtf")))

    def test_changed_verdict_makes_its_document_stale(self):
        self.assertEqual(self.tree.run().returncode, 0)
        self.write(self.VERDICTS.replace("cut it", "shorten it"))
        result = self.tree.run("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("stale: documents/Risk Score  75 recommendation.rtf", result.stderr)
        self.assertNotIn("Other.rtf", result.stderr)

    # (what it checks, verdicts.txt, part of the message)
    REFUSED = [
        ("no tab", "Other Score\n", '"document name<TAB>sentence"'),
        ("empty sentence", "Other\t \n", '"document name<TAB>sentence"'),
        ("unknown document", "Others\tGo.\n", 'no document "Others"'),
        ("one blank where the name has two", "Risk Score 75 recommendation\tGo.\n", "no document"),
        ("second verdict", "Other\tGo.\nOther\tStop.\n", 'a second verdict for "Other"'),
        ("markup", "Other\t**Go.**\n", '"*" is not allowed'),
        ("second tab", "Other\tGo.\tNow.\n", "is not allowed"),
        ("blanks around", "Other\tGo. \n", "blanks around"),
        ("end of the compiled string", 'Other\tGo )verdicts" now.\n', "may not appear"),
    ]

    def test_bad_verdict_is_refused_with_its_line_and_nothing_written(self):
        for label, text, message in self.REFUSED:
            with self.subTest(label):
                self.write("# comment\n" + text)
                result = self.tree.run()
                self.assertEqual(result.returncode, 2)
                self.assertIn("documents/src/verdicts.txt:", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.tree.path("documents", "Other.rtf")))


class Refusals(unittest.TestCase):
    # (what it checks, source, part of the message)
    CASES = [
        ("no title", "Just text\n", 'the first line must be the title, written "# Title"'),
        ("brace", "# T\n\na {b}\n", '"{" is not allowed'),
        ("backslash", "# T\n\na \\b\n", '"\\" is not allowed'),
        ("unpaired bold", "# T\n\nthe **bold part\n", 'unpaired "**"'),
        ("third-level heading", "# T\n### H\n", 'only one "# Title" line'),
        ("tab", "# T\n\na\tb\n", "tab character"),
        ("stray indent", "# T\n\n  floating\n", "continues no list item"),
        ("at sign starting a line", "# T\n@inclde x\n", '"@include NAME"'),
    ]

    def test_bad_source_is_refused_with_its_line_and_nothing_written(self):
        for label, source, message in self.CASES:
            with self.subTest(label):
                tree = Tree({"Good": "# Good\n", "Bad": source})
                try:
                    result = tree.run()
                    self.assertEqual(result.returncode, 2)
                    self.assertIn("documents/src/Bad.txt:", result.stderr)
                    self.assertIn(message, result.stderr)
                    self.assertFalse(os.path.exists(tree.path("documents", "Good.rtf")))
                finally:
                    tree.remove()


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main(verbosity=1)
