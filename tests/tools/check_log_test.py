#!/usr/bin/env python3
"""Tests of check_log.py: the scoring and junk rules on tables of cases, and the whole
checker on a real simulator log (12 deals, seed 151: every event kind, results -3, -1, 0
and 1, a redeal) that must pass clean and must be caught after each injected fault.

Run: python3 tests/tools/check_log_test.py
"""

import copy
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "logcheck")
sys.path.insert(0, CHECKER)
import check_log as C  # noqa: E402

FIXTURE = os.path.join(HERE, "check_log_fixture_seed151.log")
SCRIPT = os.path.join(CHECKER, "check_log.py")


def player(light=(), point=(), strip=(), skin=(), **first):
    p = C.Player()
    p.piles = {"light": list(light), "point": list(point), "strip": list(strip), "skin": list(skin)}
    p.first.update(first)
    return p


PLAIN = [0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53, 0x54, 0x63]


class Scoring(unittest.TestCase):
    def test_points(self):
        cases = [
            ("three lights with rain", dict(light=[0x11, 0x31, 0xC1]), 2),
            ("three lights without rain", dict(light=[0x11, 0x31, 0x81]), 3),
            ("four lights with rain", dict(light=[0x11, 0x31, 0x81, 0xC1]), 5),
            ("five lights", dict(light=[0x11, 0x31, 0x81, 0xB1, 0xC1]), 15),
            ("two lights", dict(light=[0x11, 0x31]), 0),
            ("four strips, red set", dict(strip=[0x12, 0x22, 0x32, 0x42]), 3),
            ("five strips, no set, December strip counts", dict(strip=[0x12, 0x22, 0x42, 0x62, 0xC3]), 1),
            ("six strips, red and grass sets", dict(strip=[0x12, 0x22, 0x32, 0x42, 0x52, 0x72]), 8),
            ("three birds", dict(point=[0x21, 0x41, 0x82]), 5),
            ("three birds and two animals", dict(point=[0x21, 0x41, 0x82, 0x51, 0x61]), 6),
            ("four animals", dict(point=[0x51, 0x61, 0x71, 0xA1]), 0),
            ("nine plain junk", dict(skin=PLAIN[:9]), 0),
            ("ten plain junk", dict(skin=PLAIN[:10]), 1),
            ("eight plain and 0xB2", dict(skin=PLAIN[:8] + [0xB2]), 1),
            ("triple bonus and seven plain", dict(skin=[0xE0] + PLAIN[:7]), 1),
            ("September animal as skin", dict(skin=PLAIN[:8] + [0x91]), 1),
            ("first-turn ppuk and kiss", dict(pressed=True, kiss=True), 6),
            ("second-turn ppuk and ttadak", dict(second_pressed=True, ttadak=True), 8),
        ]
        for name, piles, want in cases:
            with self.subTest(name):
                self.assertEqual(player(**piles).points(), want)

    def test_classification_edges(self):
        self.assertEqual([C.month(c) for c in (0xF0, 0xD0, 0xE0, 0xC4)], [0, 13, 14, 12])
        self.assertEqual(C.kind(0x91), C.POINT)
        self.assertEqual(C.kind(0x91, as_skin=True), C.SKIN)
        self.assertEqual(C.kind(0xC3), C.STRIP)
        self.assertEqual([C.skin_value(c) for c in (0x91, 0xB2, 0xC4, 0xD0, 0xE0, 0xF0, 0xB3)],
                         [2, 2, 2, 2, 3, 1, 1])


class JunkTransfer(unittest.TestCase):
    def test_debt_paying(self):
        cases = [
            ("nothing owed", [0x13, 0x14], 0, []),
            ("one single for a debt of 2", [0x13], 2, [0x13]),
            ("value below the debt: whole pile, first first", [0xB2, 0x13], 4, [0xB2, 0x13]),
            ("debt 3: a double first, then the single", [0x13, 0xB2], 3, [0xB2, 0x13]),
            ("debt 1 against a lone triple: nothing", [0xE0], 1, []),
            ("debt 2 against a single and a double: only the single", [0x13, 0xB2], 2, [0x13]),
            ("debt 1 without singles takes a double", [0xB2, 0xC4], 1, [0xC4]),
            ("debt 4 with a triple: triple then the last single", [0x13, 0xE0, 0x14], 4, [0xE0, 0x14]),
            ("last card of the wanted value", [0x13, 0x23, 0x24], 1, [0x24]),
        ]
        for name, pile, debt, want in cases:
            with self.subTest(name):
                self.assertEqual(C.enemy_skin(pile, debt), want)

    def test_choice_of_two_same_kind_takes_higher_value(self):
        self.assertEqual(C.choose(0xB3, 0xB2, False, []), 0xB2)
        self.assertEqual(C.choose(0xB2, 0xB3, True, [0xB3]), 0xB2)
        # different kinds: the computer takes the earlier card, the human either
        self.assertEqual(C.choose(0xC2, 0xC4, False, [0xC4]), 0xC2)
        self.assertEqual(C.choose(0xC2, 0xC4, True, [0xC4]), 0xC4)


def load():
    with open(FIXTURE) as fh:
        return [json.loads(line) for line in fh]


def findings(records, start=(100000, 100000)):
    f = C.Findings(0)
    with redirect_stdout(io.StringIO()):
        C.check(records, f, list(start) if start else None)
    return f.items


def replace(lst, old, new):
    lst[lst.index(old)] = new


# Each fault: (name, line number in the fixture (1-based), change, check that must report it)
FAULTS = [
    ("capture order", 13, lambda r: r["captured"].reverse(), "captures"),
    ("computer takes the later of two cards", 23,
     lambda r: replace(r["captured"], 0xA3, 0xA1), "captures"),
    ("out card missing from the capture", 3, lambda r: r["captured"].pop(), "captures"),
    ("junk card withheld", 9, lambda r: r["junk_in"].clear(), "junk"),
    ("junk taken on a turn that owes nothing", 10, lambda r: r["junk_in"].append(0x13), "junk"),
    ("turn points off by one", 20, lambda r: r["points"].__setitem__(0, r["points"][0] + 1), "points"),
    ("kiss not reported", 59, lambda r: r["events"].remove("kiss"), "events"),
    ("shake not reported", 45, lambda r: r["events"].remove("shake"), "events"),
    ("second bonus not reported", 106, lambda r: r["events"].remove("bonus"), "events"),
    ("ppuk reported without ppuk", 3, lambda r: r["events"].append("ppuk"), "events"),
    ("computer skips the September animal", 71, lambda r: r["events"].remove("september"), "september"),
    ("desk slot moved", 30, lambda r: r["desk"][0].__setitem__(0, 14), "desk"),
    ("hand card changed", 30, lambda r: replace(r["hand"], r["hand"][-1], 0xF0), "hand"),
    ("flip of a card in play", 30, lambda r: r["flips"].__setitem__(0, r["desk"][0][1][0]), "conservation"),
    ("amount off", 21, lambda r: r.__setitem__("amount", r["amount"] + 10), "amount"),
    ("totals off", 42, lambda r: r["totals"].__setitem__(0, r["totals"][0] + 10), "totals"),
    ("go_bak missed", 42, lambda r: r.__setitem__("go_bak", False), "go_bak"),
    ("pi_bak missed", 99, lambda r: r.__setitem__("pi_bak", False), "pi_bak"),
    ("Go adjustment skipped", 21, lambda r: r.__setitem__("base", r["base"] - 1), "base"),
    ("doublings off", 99, lambda r: r.__setitem__("doubles", 2), "doubles"),
    ("four-of-a-month base", 80, lambda r: r.__setitem__("base", 6), "base"),
    ("tie on points goes to the human", 21, lambda r: r.__setitem__("winner", 0), "winner"),
    ("result code", 21, lambda r: r.__setitem__("result", 1), "result"),
    ("pile order", 42, lambda r: r["piles"][0]["skin"].reverse(), "piles"),
    ("Go count", 42, lambda r: r["go"].__setitem__(1, 1), "go"),
    ("first-turn flag", 21, lambda r: r["first_turn"][0].__setitem__("kiss", True), "first turn"),
]


class WholeLog(unittest.TestCase):
    def test_fixture_is_clean(self):
        self.assertEqual(findings(load()), [])

    def test_injected_faults_are_found(self):
        base = load()
        for name, line, change, check in FAULTS:
            with self.subTest(name):
                recs = copy.deepcopy(base)
                change(recs[line - 1])
                checks = {c for _, _, c, _ in findings(recs)}
                self.assertIn(check, checks)

    def test_sequence_faults(self):
        base = load()
        cases = [
            ("a turn record lost", lambda rs: rs.pop(24), "sequence"),
            ("deal stops without an offer", lambda rs: rs.__delitem__(slice(14, 20)), "go/stop"),
            ("redeal after turns", lambda rs: rs.insert(5, {"type": "redeal", "deal": 1}), "redeal"),
        ]
        for name, change, check in cases:
            with self.subTest(name):
                recs = copy.deepcopy(base)
                change(recs)
                self.assertIn(check, {c for _, _, c, _ in findings(recs)})

    def test_unknown_start_totals_skip_first_deal(self):
        recs = load()
        recs[20]["totals"] = [1, 2]
        self.assertEqual([c for _, _, c, _ in findings(recs, start=None)], ["totals"])  # deal 2 only


class CommandLine(unittest.TestCase):
    def run_cli(self, *args):
        return subprocess.run([sys.executable, SCRIPT] + list(args), capture_output=True, text=True)

    def test_exit_codes_and_output(self):
        self.assertEqual(self.run_cli(FIXTURE).returncode, 0)
        with tempfile.TemporaryDirectory() as tmp:
            missing = os.path.join(tmp, "nope.log")
            r = self.run_cli(missing)
            self.assertEqual(r.returncode, 2)
            self.assertIn("nope.log", r.stderr)
            bad = os.path.join(tmp, "bad.log")
            with open(bad, "w") as fh:
                fh.write('{"type":"turn"\n')
            r = self.run_cli(bad)
            self.assertEqual(r.returncode, 2)
            self.assertIn("bad.log", r.stderr)
            with open(bad, "w") as fh:
                fh.write(json.dumps(dict(load()[0], hand=None)) + "\n")
            self.assertEqual(self.run_cli(bad).returncode, 2)
            faulty = os.path.join(tmp, "faulty.log")
            recs = load()
            for r_ in recs:
                if r_["type"] == "turn":
                    r_["points"] = [99, 99]
            with open(faulty, "w") as fh:
                fh.write("\n".join(json.dumps(r_) for r_ in recs) + "\n")
            r = self.run_cli(faulty, "--max-errors", "3")
            self.assertEqual(r.returncode, 1)
            lines = r.stdout.splitlines()
            self.assertEqual(len(lines), 4)          # three findings and the "more" note
            self.assertTrue(lines[0].startswith("deal 1 turn 1: points: "))
        self.assertEqual(self.run_cli().returncode, 2)


if __name__ == "__main__":
    unittest.main()
