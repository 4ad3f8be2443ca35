#!/usr/bin/env python3
"""Tests of texts.py: the string literals of C++ sources, as the compiler reads them."""
import pathlib
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "fonts"))
import texts  # noqa: E402


class Literals(unittest.TestCase):
    def test_cases(self):
        cases = [
            ('f("a", "b");', ["a", "b"]),
            ('x = "one " "two "\n    "three";', ["one two three"]),  # adjacent literals are one text
            ('"tab\\tquote\\" back\\\\ nl\\n"', ['tab\tquote" back\\ nl\n']),
            ('"\\u70b9\\U0001F600\\xE2\\x80\\xA2"', ["点\U0001F600•"]),  # \x escapes are UTF-8 bytes
            ('"缺“光”" u8"é" L"w"', ["缺“光”éw"]),
            ("c = '\"'; s = \"after\"; d = '\\'';", ["after"]),  # a quote in a character literal
            ('// "not this"\n/* "nor "this" */ "this"', ["this"]),
            ('"a // b" "/* c */"', ["a // b/* c */"]),  # comment marks inside literals are text
            ('R"(raw "x" \\n)"', ['raw "x" \\n']),
            ('f("x") + g("y")', ["x", "y"]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(texts.literals(source), expected)

    def test_pages_are_told_apart_by_file(self):
        self.assertEqual(texts.PAGE.search("help_cnt.cpp").group(1), "cnt")
        self.assertIsNone(texts.PAGE.search("HelpPage.cpp"))


if __name__ == "__main__":
    unittest.main()
