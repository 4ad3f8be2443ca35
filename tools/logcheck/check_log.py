#!/usr/bin/env python3
"""Independent rule checker for the Go-Stop simulator's log (gostop-sim --log FILE).

Usage:
    python3 tools/logcheck/check_log.py LOG [--max-errors N] [--start-totals A,B|none]

    Exit status: 0 the log follows the rules, 1 findings were printed (one line each:
    "deal D turn T: CHECK: detail"; turn "-" for deal-level findings), 2 bad usage or an
    unreadable / malformed file (the message names the file).

    --max-errors N     stop printing after N findings (default 50; 0 = print all);
                       the exit status still reflects all findings.
    --start-totals A,B the running totals before the first deal of the log (default
                       100000,100000, the game's default for a fresh settings folder);
                       "none" skips the totals check of the first deal.

The log holds one JSON object per line: "turn" (hand and desk before the play, the out
card, every card flipped or drawn in the turn, the captures, the junk taken from the
opponent, the events and both players' points after the turn), "deal" (the end of a
deal with piles, counters, payment and totals), "redeal" (the deal is dealt again) and,
in the simulator's monkey mode, "launch" (the app was started again: an unfinished deal
is abandoned, deals count from 1 again, the human leads, the stored totals carry over).
Player 0 is the computer, 1 the human. The checker replays every deal from the log
alone, with its own implementation of the game's rules, and verifies:

  Cards and conservation: every code is a card of the deck (or the bomb dummy 0xF0);
    no card is in two places (hands, desk, piles, stock); flips and draws come from the
    stock; the stock size (22 less the bonus cards dealt to the desk) covers the turn's
    draws and holds no month card after the last turn (a bonus card lying at the very
    bottom is never reached); final piles + desk + hands + stock = deck.
  Deal: 10 cards per hand (the human's sorted by code), 8 month cards on the desk, no
    month four times on the desk and none four times in a hand of a played deal; bonus
    cards dealt to the desk belong to the leader's skin pile; the leader is the winner
    of the previous deal (the human for deal 1); turns alternate and are numbered 1, 2..
  Turn flow: the logged hand and desk equal the replayed ones (slot numbers and stacking
    order included); the out card is in the hand; bonus cards played from the hand go to
    the skin pile and are replaced by a draw; shake and bomb happen exactly when the
    rules say; a bomb moves the three cards and gives two dummy cards; flipped bonus
    cards lie on the out card's stack (or alone after a dummy); the last flip of a turn
    is a month card.
  Capture resolution: the captured codes and their order (desk arrival order), the
    choice between two desk cards (value rule for equal kinds, left card for the
    computer, either card for the human), bonus cards taken by the out-card rule,
    kiss / ppuk / ttadak / four-of-a-month / sweep, the events reported for the turn
    (as a multiset), the first-turn bonus flags, the third ppuk ending the deal.
  Junk transfer: the number and identity (and order) of the junk cards taken from the
    opponent, computed with the game's debt-paying rule; nothing moves on the last turn.
  September animal: the computer moves it to skin exactly when its junk value reaches 8;
    the human's answer is free but only asked once, and only when the rule allows.
  Points after every turn, recomputed for both players from the replayed piles.
  Go/Stop: a deal continues only when the turn player was not offered, or called Go
    (the computer must stop when the human has more than 4 points); the deal ends on
    the last turn, by a stop or by a third ppuk; Go counts.
  Deal end: result code and winner, piles (with their order), as_skin, go / bomb /
    shake / ppuk counters, first-turn flags, points, base score with the Go adjustment,
    doublings and the four penalty flags, the amount 2^doubles * base * 10, and that the
    totals move by exactly the amount (their sum stays constant).

What the log does not show, and is therefore not checked:
  - Deals that end at once because a hand holds four cards of one month (result 3/-3)
    have no turn records: the hands are not logged, so the four-of-a-month itself is not
    verified; only the winner, piles, payment and totals are.
  - The order of the initial deal and the stock order are not logged: the flip order is
    accepted as it comes; the order of two bonus cards dealt to the desk in the leader's
    pile is taken from the final piles. A bonus card dealt to the desk is recognised only
    by being in a final pile without ever being flipped: one that vanished would pass as
    lying unflipped at the bottom of the stock.
  - Go calls are not logged per turn; they are inferred from the deal going on and
    compared with the Go counts of the deal record. A human's choice between two desk cards, his Go or
    Stop and his September answer are free and accepted either way.
  - A "redeal" record carries no desk, so the four-of-a-month on the void desk is not
    verified. Which hand card the computer chooses to play is its strategy, not a rule
    of play, and is not checked.
  - When the non-leader never had a turn, his hand is unknown; checks needing it are
    skipped. Timing, sounds and screen positions are not in the log.
"""

import argparse
import copy
import json
import sys
from collections import Counter

INT_MAX, INT_MIN = 2**31 - 1, -2**31

# ---------------------------------------------------------------------------
# Cards: identity codes and classification
# ---------------------------------------------------------------------------

DOUBLE_BONUS = 0xD0
TRIPLE_BONUS = 0xE0
BOMB_DUMMY = 0xF0
SEPT_ANIMAL = 0x91

DECK = [DOUBLE_BONUS, TRIPLE_BONUS] + [m * 16 + n for m in range(1, 13) for n in range(1, 5)]
DECK_SET = frozenset(DECK)
BONUS = (DOUBLE_BONUS, TRIPLE_BONUS)

LIGHTS = {0x11, 0x31, 0x81, 0xB1, 0xC1}
RAIN_LIGHT = 0xC1
STRIPS = {0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xA2, 0xC3}
RED_DAY = {0x12, 0x22, 0x32}
GRASS_DAY = {0x42, 0x52, 0x72}
CLEAN_DAY = {0x62, 0x92, 0xA2}
POINTS = {0x21, 0x41, 0x51, 0x61, 0x71, 0x82, 0xA1, 0xC2}  # plus 0x91 unless as skin
BIRDS = {0x21, 0x41, 0x82}

LIGHT, STRIP, SKIN, POINT = 1, 2, 3, 4
KIND_NAME = {LIGHT: "light", STRIP: "strip", SKIN: "skin", POINT: "point"}


def month(c):
    if c == DOUBLE_BONUS:
        return 13
    if c == TRIPLE_BONUS:
        return 14
    if c == BOMB_DUMMY:
        return 0
    return c >> 4


def kind(c, as_skin=False):
    if c in LIGHTS:
        return LIGHT
    if c in STRIPS:
        return STRIP
    if c in POINTS or (c == SEPT_ANIMAL and not as_skin):
        return POINT
    return SKIN


def skin_value(c):
    if c == TRIPLE_BONUS:
        return 3
    if c in (DOUBLE_BONUS, SEPT_ANIMAL, 0xB2, 0xC4):
        return 2
    return 1


def is_month_card(c):
    return 1 <= month(c) <= 12


def hexs(cards):
    return "[" + ",".join("%X" % c for c in cards) + "]"


# ---------------------------------------------------------------------------
# Piles and points
# ---------------------------------------------------------------------------

PILES = ("light", "point", "strip", "skin")


class Player:
    def __init__(self):
        self.hand = None          # list of codes in arrival order, None while unknown
        self.hand_size = 10
        self.piles = {p: [] for p in PILES}
        self.go = 0
        self.threshold = 6
        self.bombs = 0
        self.shakes = 0
        self.pressed = 0
        self.mum_decided = False
        self.first = {"pressed": False, "second_pressed": False, "ttadak": False, "kiss": False}

    def gain(self, c, as_skin):
        self.piles[KIND_NAME[kind(c, as_skin)]].append(c)

    def skin_total(self):
        return sum(skin_value(c) for c in self.piles["skin"])

    def points(self):
        lights = self.piles["light"]
        n = len(lights)
        if n == 3:
            lp = 2 if RAIN_LIGHT in lights else 3
        elif n == 4:
            lp = 5
        elif n == 5:
            lp = 15
        else:
            lp = 0
        strips = self.piles["strip"]
        sp = max(0, len(strips) - 4)
        for group in (CLEAN_DAY, GRASS_DAY, RED_DAY):
            if group <= set(strips):
                sp += 3
        pts = self.piles["point"]
        pp = (5 if len(BIRDS & set(pts)) == 3 else 0) + max(0, len(pts) - 4)
        kp = max(0, self.skin_total() - 9)
        f = self.first
        bonus = 3 * f["pressed"] + 5 * f["second_pressed"] + 3 * f["ttadak"] + 3 * f["kiss"]
        return lp + sp + pp + kp + bonus


# ---------------------------------------------------------------------------
# Desk: fifteen slots, per-month counts, arrival order
# ---------------------------------------------------------------------------

class Desk:
    def __init__(self):
        self.slot_month = [0] * 15
        self.slot_cards = [[] for _ in range(15)]
        self.count = [0] * 15          # cards per month 0..14 (bonus on a stack counts there)
        self.order = []                # every desk card in arrival order
        self.bonus_month = {}          # bonus code -> recorded month while it lies on the desk

    def load(self, logged):
        for slot, cards in logged:
            self.slot_cards[slot] = list(cards)
            self.slot_month[slot] = month(cards[0]) if cards else 0
            for c in cards:
                self.count[month(c)] += 1
                self.order.append(c)

    def resync(self, logged):
        """A desk rebuilt from a logged one, keeping what is known of the bonus cards."""
        d = Desk()
        for slot, cards in logged:
            d.slot_cards[slot] = list(cards)
            d.slot_month[slot] = next((month(c) for c in cards if c not in BONUS),
                                      month(cards[0]) if cards else 0)
            for c in cards:
                if c in BONUS:
                    d.bonus_month[c] = self.bonus_month.get(c, d.slot_month[slot])
                d.count[d.bonus_month.get(c, month(c))] += 1
        d.order = [c for c in self.order if any(c in cs for _, cs in logged)]
        d.order += [c for _, cs in logged for c in cs if c not in d.order]
        return d

    def snapshot(self):
        return [[i, list(cs)] for i, cs in enumerate(self.slot_cards) if cs]

    def cards(self):
        return list(self.order)

    def find_slot(self, m):
        for i in range(15):
            if self.slot_month[i] == m:
                return i
        return -1

    def free_slot(self):
        for i in range(15):
            if self.slot_month[i] == 0:
                return i
        return -1

    def put(self, c, m_slot):
        """Lay card c on the stack of month m_slot (or the lowest free slot)."""
        if self.count[m_slot] >= 1 and self.find_slot(m_slot) >= 0:
            i = self.find_slot(m_slot)
        else:
            i = self.free_slot()
            self.slot_month[i] = m_slot
        self.slot_cards[i].append(c)
        self.count[m_slot] += 1
        self.order.append(c)

    def take(self, c):
        """Remove a captured card, with the game's per-month bookkeeping."""
        self.order.remove(c)
        for cs in self.slot_cards:
            if c in cs:
                cs.remove(c)
                break
        if c in BONUS:
            rec = self.bonus_month.pop(c, month(c))
            if rec == month(c):
                self.count[rec] = 0
                for i in range(15):
                    if self.slot_month[i] == rec:
                        self.slot_month[i] = 0
                return
            m = rec
        else:
            m = month(c)
        self.count[m] -= 1
        if self.count[m] <= 0:
            self.count[m] = 0
            i = self.find_slot(m)
            if i >= 0:
                self.slot_month[i] = 0


# ---------------------------------------------------------------------------
# Junk transfer (what the opponent pays for a debt of `count`)
# ---------------------------------------------------------------------------

def enemy_skin(opp_pile, count):
    """Return the codes moved from the opponent's skin pile, in moving order."""
    if count == 0:
        return []
    if sum(skin_value(c) for c in opp_pile) < count:
        return list(opp_pile)
    pile = list(opp_pile)
    t = sum(1 for c in pile if skin_value(c) == 3)
    d = sum(1 for c in pile if skin_value(c) == 2)
    s = sum(1 for c in pile if skin_value(c) == 1)
    moved, r = [], count
    while r > 0:
        if r >= 4 and t >= 1:
            r, want = r - 3, 3
        elif (r > 2 and d > 0) or (r == 1 and d > 0 and s == 0):
            r, want = r - 2, 2
        else:
            r, want = r - 1, 1
        for i in range(len(pile) - 1, -1, -1):
            if skin_value(pile[i]) == want:
                moved.append(pile.pop(i))
                break
    return moved


# ---------------------------------------------------------------------------
# Findings
# ---------------------------------------------------------------------------

class Findings:
    def __init__(self, limit):
        self.limit = limit
        self.items = []

    def add(self, deal, turn, check, detail):
        self.items.append((deal, turn, check, detail))
        if self.limit == 0 or len(self.items) <= self.limit:
            print("deal %s turn %s: %s: %s" % (deal, "-" if turn is None else turn, check, detail))


# ---------------------------------------------------------------------------
# One turn: play, flips, capture resolution, junk, September animal, points
# ---------------------------------------------------------------------------

class TurnOutcome:
    def __init__(self):
        self.errors = []          # (check, detail)
        self.fatal = False        # the turn could not be replayed to its end
        self.offered = False
        self.third_ppuk = False
        self.hands_empty = False


class DealState:
    def __init__(self, leader):
        self.players = [Player(), Player()]
        self.desk = Desk()
        self.leader = leader
        self.stock = 22            # corrected by the bonus cards dealt to the desk
        self.located = set()       # deck codes known to be in a hand, on the desk or in a pile
        self.as_skin = False


def choose(a, b, chooser_is_human, logged_captured):
    """The desk card taken of two same-month candidates, A lying earlier on the desk."""
    if kind(a) == kind(b):
        return b if skin_value(b) > skin_value(a) else a
    if chooser_is_human and b in logged_captured and a not in logged_captured:
        return b        # the human chooses freely; follow the log when it names one
    return a


def play_turn(st, rec, bonus_plays):
    """Replay one turn on st (modified in place). bonus_plays: bonus cards played from the
    hand, in order, each followed by a draw. Returns a TurnOutcome."""
    out = TurnOutcome()
    err = lambda check, detail: out.errors.append((check, detail))
    p = rec["player"]
    me, opp = st.players[p], st.players[1 - p]
    desk = st.desk
    flips = list(rec["flips"])
    hand = list(me.hand)
    captured = []
    events = Counter()

    def from_stock(c, what):
        if c not in DECK_SET:
            err("conservation", "%s %X is not a deck card" % (what, c))
        elif c in st.located:
            err("conservation", "%s %X is not in the stock (already in play)" % (what, c))
        st.located.add(c)
        st.stock -= 1
        if st.stock < 0:
            err("conservation", "%s %X drawn from an empty stock" % (what, c))

    # -- bonus cards played from the hand, each replaced by a draw --
    nb = len(bonus_plays)
    for i, bc in enumerate(bonus_plays):
        if bc not in hand:
            err("bonus play", "bonus %X played but not in hand" % bc)
            out.fatal = True
            return out
        hand.remove(bc)
        me.piles["skin"].append(bc)
        captured.append(bc)
        events["bonus"] += 1
        draw = flips[i]
        from_stock(draw, "draw")
        hand.append(draw)
    desk_flips = flips[nb:]

    # -- the out card --
    oc = rec["out"]
    if oc not in hand:
        err("out card", "out card %X not in hand %s" % (oc, hexs(hand)))
        out.fatal = True
        return out
    hand.remove(oc)
    om = month(oc)
    played_month_card = is_month_card(oc)
    if oc in BONUS:
        err("out card", "final out card %X is a bonus card (it must be replaced and replayed)" % oc)
        out.fatal = True
        return out
    if played_month_card:
        same_in_hand = [c for c in hand if month(c) == om]
        if desk.count[om] == 0:
            if len(same_in_hand) == 2:
                me.shakes += 1
                events["shake"] += 1
            desk.put(oc, om)
        else:
            desk.put(oc, om)
            if len(same_in_hand) == 2:
                me.bombs += 1
                events["bomb"] += 1
                for c in same_in_hand:
                    hand.remove(c)
                    desk.put(c, om)
                hand += [BOMB_DUMMY, BOMB_DUMMY]

    # -- the flips onto the desk --
    if not desk_flips:
        err("flips", "no stock card flipped onto the desk")
        out.fatal = True
        return out
    for i, c in enumerate(desk_flips):
        from_stock(c, "flip")
        last = i == len(desk_flips) - 1
        if c in BONUS:
            events["bonus"] += 1
            if last:
                err("flips", "last flip %X of the turn is a bonus card" % c)
            if played_month_card:
                desk.bonus_month[c] = om
                desk.put(c, om)
            else:
                desk.bonus_month[c] = month(c)
                desk.put(c, month(c))
        else:
            if not last:
                err("flips", "month card %X flipped before the end of the turn's flips" % c)
            desk.put(c, month(c))
    opc = desk_flips[-1]
    opm = month(opc)

    # -- capture resolution --
    logged_cap = rec["captured"]
    skin_to_take = 0
    hand_size = len(hand)

    def n_of(m):
        return sum(1 for c in desk.order if month(c) == m)

    def out_bonus():
        return [c for c in BONUS if c in desk.bonus_month
                and (desk.bonus_month[c] == om or desk.bonus_month[c] == month(c))]

    def capture(cards):
        for c in [c for c in desk.order if c in cards]:
            captured.append(c)
            me.gain(c, False)
            desk.take(c)

    def pick_two(m, played):
        others = [c for c in desk.order if month(c) == m and c != played]
        return choose(others[0], others[1], p == 1, logged_cap)

    ended_by_ppuk = False
    if played_month_card and om == opm:
        n = n_of(om)
        if n == 2:
            capture([oc, opc] + out_bonus())
            skin_to_take += 1
            events["kiss"] += 1
            if hand_size == 9:
                me.first["kiss"] = True
        elif n == 3:
            events["ppuk"] += 1
            me.pressed += 1
            if hand_size == 9:
                me.first["pressed"] = True
            elif hand_size == 8 and me.first["pressed"]:
                me.first["second_pressed"] = True
            if me.pressed == 3:
                ended_by_ppuk = True
        elif n == 4:
            capture([c for c in desk.order if month(c) == om] + out_bonus())
            skin_to_take += 1
            events["ttadak"] += 1
            if hand_size == 9:
                me.first["ttadak"] = True
        else:
            err("capture", "impossible count %d of month %d on the desk" % (n, om))
    else:
        # out step
        n = n_of(om) if played_month_card else 0
        if n <= 1:
            capture(out_bonus())
        elif n == 2:
            capture([c for c in desk.order if month(c) == om] + out_bonus())
        elif n == 3:
            capture([oc, pick_two(om, oc)] + out_bonus())
        elif n == 4:
            capture([c for c in desk.order if month(c) == om] + out_bonus())
            skin_to_take += 1
            events["four"] += 1
        # open step
        n = n_of(opm)
        if n == 2:
            capture([c for c in desk.order if month(c) == opm])
        elif n == 3:
            capture([opc, pick_two(opm, opc)])
        elif n == 4:
            bon = [c for c in BONUS if desk.bonus_month.get(c) == opm]
            capture([c for c in desk.order if month(c) == opm] + bon)
            skin_to_take += 1
            events["four"] += 1

    me.hand = hand
    me.hand_size = len(hand)
    if list(logged_cap) != captured:
        err("captures", "captured %s, rules give %s" % (hexs(logged_cap), hexs(captured)))

    junk = []
    if ended_by_ppuk:
        out.third_ppuk = True
        if rec["junk_in"] or "september" in rec["events"]:
            err("ppuk", "nothing more may happen in a turn with the third ppuk")
    else:
        if not desk.order:
            skin_to_take += 1
            events["sweep"] += 1
        if me.hand_size > 0 or opp.hand_size > 0:
            junk = enemy_skin(opp.piles["skin"], skin_to_take)
            for c in junk:
                opp.piles["skin"].remove(c)
                me.piles["skin"].append(c)
        if list(rec["junk_in"]) != junk:
            err("junk", "junk taken %s, rules give %s (debt %d, opponent's pile %s)"
                % (hexs(rec["junk_in"]), hexs(junk), skin_to_take,
                   hexs([c for c in opp.piles["skin"]] + junk)))
        # September animal
        logged_sept = "september" in rec["events"]
        can_ask = (me.skin_total() >= 8 and not me.mum_decided and SEPT_ANIMAL in me.piles["point"])
        moved = False
        if can_ask:
            if p == 0:
                moved = True
                if not logged_sept:
                    err("september", "computer has junk value %d and the September animal: "
                        "it must count it as skin" % me.skin_total())
            else:
                moved = logged_sept
            me.mum_decided = True
        elif logged_sept:
            err("september", "September animal moved though the rule does not ask "
                "(junk %d, decided %s, in point pile %s)"
                % (me.skin_total(), me.mum_decided, SEPT_ANIMAL in me.piles["point"]))
        if moved:
            events["september"] += 1
            me.piles["point"].remove(SEPT_ANIMAL)
            me.piles["skin"].append(SEPT_ANIMAL)
            st.as_skin = True

    if Counter(rec["events"]) != events:
        err("events", "events %s, rules give %s" % (sorted(rec["events"]), sorted(events.elements())))

    # points after the turn (September card counts as skin only once moved)
    pts = [st.players[i].points() for i in (0, 1)]
    if list(rec["points"]) != pts:
        err("points", "points %s, recomputed %s" % (rec["points"], pts))
    out.hands_empty = me.hand_size == 0 and opp.hand_size == 0
    if not ended_by_ppuk and pts[p] > me.threshold:
        me.threshold = pts[p]
        out.offered = True
    return out


def bonus_play_candidates(hand, rec):
    """Possible sequences of bonus cards played from the hand before the out card."""
    flips = rec["flips"]
    cands = [[]]
    avail = [c for c in hand if c in BONUS]
    # one bonus play
    for a in avail:
        if len(flips) >= 2:
            cands.append([a])
    # two bonus plays (the second may be the first draw)
    if len(flips) >= 3:
        for a in avail:
            rest = [c for c in avail if c != a] + ([flips[0]] if flips[0] in BONUS else [])
            for b in rest:
                if b != a:
                    cands.append([a, b])
    return cands


# ---------------------------------------------------------------------------
# Deal replay and deal end: result, payment, totals
# ---------------------------------------------------------------------------

class Checker:
    def __init__(self, findings, start_totals):
        self.f = findings
        self.totals = start_totals      # list of 2 or None
        self.prev_winner = None
        self.prev_deal = None

    def err(self, deal, turn, check, detail):
        self.f.add(deal, turn, check, detail)

    # -- a whole deal: its turn records and its end record --
    def deal(self, k, turns, end):
        if self.prev_deal is not None and k != self.prev_deal + 1:
            self.err(k, None, "sequence", "deal %s follows deal %s" % (k, self.prev_deal))
        expected_leader = self.prev_winner
        if expected_leader is None and k == 1:
            expected_leader = 1
        self.prev_deal = k
        if turns:
            leader = turns[0]["player"]
            if expected_leader is not None and leader != expected_leader:
                self.err(k, 1, "leader", "player %d leads, the winner of the last deal is %d"
                         % (leader, expected_leader))
        else:
            leader = expected_leader
        st = DealState(leader)
        last = None
        if turns:
            st, last = self.replay(k, turns, end, st)
        self.finish(k, turns, end, st, last)

    def replay(self, k, turns, end, st):
        """Replay the turns; returns the final state and (outcome, record) of the last turn."""
        seen = set()
        for r in turns:
            seen.update(r["flips"])
        t1 = turns[0]
        seen.update(t1["hand"])
        for slot, cs in t1["desk"]:
            seen.update(cs)
        second = next((r for r in turns if r["player"] != t1["player"]), None)
        if second:
            seen.update(second["hand"])
        final = set()
        for pl in end["piles"]:
            for name in PILES:
                final.update(pl.get(name, []))
        dealt_bonus = [c for c in BONUS if c not in seen and c in final]
        order = []
        for pl in end["piles"]:
            order += [c for c in pl.get("skin", []) if c in dealt_bonus]
        lead = st.players[t1["player"]]
        lead.piles["skin"] = order
        st.located.update(order)
        st.stock = 22 - len(order)

        # initial desk
        desk_cards = [c for _, cs in t1["desk"] for c in cs]
        if len(desk_cards) != 8 or any(not is_month_card(c) for c in desk_cards):
            self.err(k, 1, "deal", "desk after the deal must hold 8 month cards: %s" % t1["desk"])
        months = Counter(month(c) for c in desk_cards)
        if any(v == 4 for v in months.values()):
            self.err(k, 1, "deal", "four cards of one month on the desk: the deal must be dealt again")
        slots_of = Counter()
        for slot, cs in t1["desk"]:
            if len(set(month(c) for c in cs)) != 1 or not 0 <= slot < 8:
                self.err(k, 1, "deal", "bad initial slot %s %s" % (slot, hexs(cs)))
            slots_of[month(cs[0])] += 1
        if any(v > 1 for v in slots_of.values()):
            self.err(k, 1, "deal", "a month lies in two desk slots: %s" % t1["desk"])
        st.desk.load(t1["desk"])
        for c in desk_cards:
            self.locate(k, 1, st, c)

        expect_player = t1["player"]
        result = None
        for idx, r in enumerate(turns):
            n = r["turn"]
            p = r["player"]
            if n != idx + 1:
                self.err(k, n, "sequence", "turn number %d, expected %d" % (n, idx + 1))
            if p != expect_player:
                self.err(k, n, "sequence", "player %d plays, expected %d" % (p, expect_player))
            me = st.players[p]
            # hand before the play
            if me.hand is None:
                h = list(r["hand"])
                if len(h) != 10:
                    self.err(k, n, "deal", "first hand of player %d has %d cards" % (p, len(h)))
                if p == 1 and h != sorted(h):
                    self.err(k, n, "deal", "the human's dealt hand is not sorted: %s" % hexs(h))
                mc = Counter(month(c) for c in h if is_month_card(c))
                if any(v == 4 for v in mc.values()):
                    self.err(k, n, "deal", "player %d holds four of a month: the deal must end at once" % p)
                for c in h:
                    self.locate(k, n, st, c)
                me.hand = h
                me.hand_size = len(h)
            elif list(r["hand"]) != me.hand:
                self.err(k, n, "hand", "logged hand %s, replayed %s" % (hexs(r["hand"]), hexs(me.hand)))
                me.hand = list(r["hand"])
                me.hand_size = len(me.hand)
            if r["desk"] != st.desk.snapshot():
                self.err(k, n, "desk", "logged desk %s, replayed %s" % (r["desk"], st.desk.snapshot()))
                st.desk = st.desk.resync(r["desk"])     # go on from the logged desk
            # try every reading of bonus plays; keep the first clean one
            best = None
            cands = bonus_play_candidates(me.hand, r)
            for bp in cands:
                trial = copy.deepcopy(st) if len(cands) > 1 else st
                o = play_turn(trial, r, bp)
                rank = (o.fatal, len(o.errors))
                if best is None or rank < (best[1].fatal, len(best[1].errors)):
                    best = (trial, o)
                if not o.errors:
                    break
            st, o = best
            for check, detail in o.errors:
                self.err(k, n, check, detail)
            result = (o, r)
            more = idx + 1 < len(turns)
            # how the turn ends: Go/Stop, third ppuk, last turn
            if o.third_ppuk:
                if more:
                    self.err(k, n, "ppuk", "third ppuk must end the deal at once")
            elif o.offered:
                if o.hands_empty:
                    if more:
                        self.err(k, n, "go/stop", "last turn with a new high must stop")
                elif p == 0:
                    human_pts = st.players[1].points()
                    if human_pts > 4 and more:
                        self.err(k, n, "go/stop", "computer at %d must stop (human has %d > 4)"
                                 % (st.players[0].points(), human_pts))
                    if human_pts <= 4:
                        st.players[0].go += 1
                        if not more:
                            self.err(k, n, "go/stop", "computer must call Go (human has %d <= 4) "
                                     "but the deal ended" % human_pts)
                elif more:
                    st.players[1].go += 1          # the human called Go
            else:
                if o.hands_empty and more:
                    self.err(k, n, "sequence", "turns after both hands are empty")
                if not o.hands_empty and not more:
                    self.err(k, n, "go/stop", "deal ended after a turn without offer, "
                             "ppuk or empty hands")
            expect_player = 1 - p
        return st, result

    def locate(self, k, n, st, c):
        if c == BOMB_DUMMY:
            return
        if c not in DECK_SET:
            self.err(k, n, "conservation", "%X is not a deck card" % c)
        elif c in st.located:
            self.err(k, n, "conservation", "%X appears in two places" % c)
        st.located.add(c)

    def finish(self, k, turns, end, st, last):
        res = end.get("result")
        w = end.get("winner")
        P = st.players
        if not turns:
            # deal ended at once (four of a month in a hand): nothing logged but the end
            if res not in (3, -3):
                self.err(k, None, "result", "deal without turns has result %s (only 3/-3 end "
                         "before the first turn)" % res)
                self.prev_winner = w
                return
            if st.leader is not None:
                P[st.leader].piles["skin"] = [c for pl in end["piles"] for c in pl["skin"]
                                               if c in BONUS]
            exp_result = res
        else:
            o, r = last
            p = r["player"]
            if o.third_ppuk:
                exp_result = p
            elif o.offered:
                exp_result = p
            elif o.hands_empty:
                exp_result = -1
            else:
                exp_result = None       # already reported: the deal ended without a reason
            if exp_result is not None and res != exp_result:
                self.err(k, None, "result", "result %s, the last turn gives %s" % (res, exp_result))
            # conservation of the whole deck
            where = set(st.desk.order)
            for pl in P:
                for name in PILES:
                    where.update(pl.piles[name])
                if pl.hand:
                    where.update(c for c in pl.hand if c != BOMB_DUMMY)
            unknown = P[0].hand is None or P[1].hand is None
            rest = DECK_SET - where
            if not unknown and len(rest) != st.stock:
                self.err(k, None, "conservation", "stock should hold %d cards, %d are unaccounted"
                         % (st.stock, len(rest)))
            # after the last turn only bonus cards lying under the last month card may be left
            if o.hands_empty and not o.third_ppuk and not unknown and rest - set(BONUS):
                self.err(k, None, "conservation", "month cards %s left in the stock after the "
                         "last turn" % hexs(sorted(rest - set(BONUS))))

        # winner
        if res == -1:
            exp_w = 0 if P[0].points() > P[1].points() else 1
        elif res == 0 or res == -3:
            exp_w = 0
        else:
            exp_w = 1
        if w != exp_w:
            self.err(k, None, "winner", "winner %s, result %s gives %s" % (w, res, exp_w))
        self.prev_winner = w

        # piles, counters, flags
        for i in (0, 1):
            for name in PILES:
                got = end["piles"][i].get(name)
                if got != P[i].piles[name]:
                    self.err(k, None, "piles", "player %d %s pile %s, replayed %s"
                             % (i, name, hexs(got or []), hexs(P[i].piles[name])))
        for key, attr in (("go", "go"), ("bomb", "bombs"), ("shake", "shakes"), ("pressed", "pressed")):
            exp = [getattr(P[0], attr), getattr(P[1], attr)]
            if end.get(key) != exp:
                self.err(k, None, key, "%s %s, replayed %s" % (key, end.get(key), exp))
        for i in (0, 1):
            if end["first_turn"][i] != P[i].first:
                self.err(k, None, "first turn", "player %d flags %s, replayed %s"
                         % (i, end["first_turn"][i], P[i].first))
        if end.get("as_skin") != st.as_skin:
            self.err(k, None, "september", "as_skin %s, replayed %s" % (end.get("as_skin"), st.as_skin))
        pts = [P[0].points(), P[1].points()]
        if end.get("points") != pts:
            self.err(k, None, "points", "points %s, recomputed %s" % (end.get("points"), pts))

        # payment
        W, L = P[exp_w], P[1 - exp_w]
        doubles = 0
        if res in (3, -3):
            base = 5
        else:
            base = pts[exp_w]
            if res in (0, 1) and W.pressed >= 3 and base == 0:
                base = 5
            g = W.go
            if g > 2:
                doubles = g - 2
            else:
                base += g
        flags = {
            "meoung_dda": len(W.piles["point"]) > 6,
            "pi_bak": len(W.piles["skin"]) > 9 and 1 <= len(L.piles["skin"]) <= 5,
            "guang_bak": len(W.piles["light"]) > 2 and len(L.piles["light"]) == 0,
            "go_bak": L.go > 0,
        }
        doubles += sum(flags.values()) + W.bombs + W.shakes
        amount = int(2.0 ** doubles) * base * 10
        # The table caps the payment to what both totals before the deal can take without leaving the
        # 32-bit int range. Before the first deal of a log the totals are those after it, less the payment.
        tot = end.get("totals")
        win = w if w in (0, 1) else exp_w
        before = self.totals
        if before is None and isinstance(tot, list) and len(tot) == 2 and isinstance(end.get("amount"), int):
            before = [tot[0], tot[1]]
            before[win] -= end["amount"]
            before[1 - win] += end["amount"]
        capped = False
        if before is not None:
            room = min(INT_MAX - max(before[win], 0), before[1 - win] - INT_MIN)
            if amount > room:
                amount, capped = room, True
        if end.get("base") != base:
            self.err(k, None, "base", "base %s, rules give %s" % (end.get("base"), base))
        if end.get("doubles") != doubles:
            self.err(k, None, "doubles", "doubles %s, rules give %s" % (end.get("doubles"), doubles))
        for key, val in flags.items():
            if end.get(key) != val:
                self.err(k, None, key, "%s %s, rules give %s" % (key, end.get(key), val))
        if end.get("amount") != amount:
            self.err(k, None, "amount", "amount %s, rules give %s (2^%d x %d x 10%s)"
                     % (end.get("amount"), amount, doubles, base, ", capped" if capped else ""))
        # totals move by exactly the logged amount
        if self.totals is not None:
            paid = end.get("amount", 0)
            exp_t = list(self.totals)
            exp_t[w if w in (0, 1) else exp_w] += paid
            exp_t[1 - (w if w in (0, 1) else exp_w)] -= paid
            if tot != exp_t:
                self.err(k, None, "totals", "totals %s, expected %s (previous %s, amount %s)"
                         % (tot, exp_t, self.totals, paid))
        self.totals = list(tot) if isinstance(tot, list) else None


# ---------------------------------------------------------------------------
# Reading the log and the command line
# ---------------------------------------------------------------------------

TURN_KEYS = ("deal", "turn", "player", "hand", "desk", "out", "flips", "captured",
             "junk_in", "events", "points")
DEAL_KEYS = ("deal", "result", "winner", "piles", "as_skin", "go", "bomb", "shake", "pressed",
             "first_turn", "points", "base", "doubles", "go_bak", "pi_bak", "guang_bak",
             "meoung_dda", "amount", "totals")

FIELD_TYPES = {"hand": list, "desk": list, "flips": list, "captured": list, "junk_in": list,
               "events": list, "points": list, "piles": list, "go": list, "bomb": list,
               "shake": list, "pressed": list, "first_turn": list, "totals": list,
               "as_skin": bool, "go_bak": bool, "pi_bak": bool, "guang_bak": bool,
               "meoung_dda": bool}


def read_log(path):
    records = []
    with open(path, encoding="utf-8") as fh:
        for lineno, line in enumerate(fh, 1):
            line = line.strip()
            if not line:
                continue
            try:
                r = json.loads(line)
            except ValueError as e:
                raise ValueError("line %d is not JSON: %s" % (lineno, e))
            if not isinstance(r, dict) or r.get("type") not in ("turn", "deal", "redeal", "launch"):
                raise ValueError("line %d: unknown record" % lineno)
            need = {"turn": TURN_KEYS, "deal": DEAL_KEYS, "redeal": ("deal",), "launch": ()}[r["type"]]
            missing = [key for key in need if key not in r]
            if missing:
                raise ValueError("line %d: %s record lacks %s" % (lineno, r["type"], ", ".join(missing)))
            bad = [key for key in need if not isinstance(r[key], FIELD_TYPES.get(key, int))]
            if bad:
                raise ValueError("line %d: %s record has a bad %s" % (lineno, r["type"], ", ".join(bad)))
            records.append(r)
    return records


def check(records, findings, start_totals):
    ch = Checker(findings, start_totals)
    turns, cur = [], None
    for r in records:
        if r["type"] == "launch":
            # the app was started again: an unfinished deal is abandoned, deals count from 1,
            # the human leads, the stored totals carry over
            turns = []
            ch.prev_deal = ch.prev_winner = None
            continue
        k = r["deal"]
        if r["type"] == "redeal":
            if turns:
                findings.add(k, None, "redeal", "deal dealt again after %d turns" % len(turns))
            turns = []
            continue
        if r["type"] == "turn":
            if turns and turns[0]["deal"] != k:
                findings.add(turns[0]["deal"], None, "sequence", "deal has turns but no end record")
                turns = []
            turns.append(r)
            continue
        if turns and turns[0]["deal"] != k:
            findings.add(turns[0]["deal"], None, "sequence", "deal has turns but no end record")
            turns = []
        ch.deal(k, turns, r)
        turns = []
    if turns:
        # not a fault of the game: the run stopped during a deal (the monkey mode does)
        print("check_log: note: the log ends inside deal %s; its %d turn(s) are not checked"
              % (turns[0]["deal"], len(turns)), file=sys.stderr)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Check a gostop-sim log against the game's rules.")
    ap.add_argument("log")
    ap.add_argument("--max-errors", type=int, default=50)
    ap.add_argument("--start-totals", default="100000,100000")
    args = ap.parse_args(argv)
    if args.max_errors < 0:
        ap.error("--max-errors must be 0 or more")
    if args.start_totals == "none":
        start = None
    else:
        try:
            start = [int(x) for x in args.start_totals.split(",")]
            assert len(start) == 2
        except (ValueError, AssertionError):
            ap.error("--start-totals takes A,B or none")
    try:
        records = read_log(args.log)
    except OSError as e:
        print("check_log: cannot read %s: %s" % (args.log, e.strerror or e), file=sys.stderr)
        return 2
    except ValueError as e:
        print("check_log: %s: %s" % (args.log, e), file=sys.stderr)
        return 2
    findings = Findings(args.max_errors)
    try:
        check(records, findings, start)
    except (KeyError, TypeError, IndexError, ValueError, AttributeError) as e:
        print("check_log: %s: malformed record (%s: %s)" % (args.log, type(e).__name__, e),
              file=sys.stderr)
        return 2
    n = len(findings.items)
    if n:
        if args.max_errors and n > args.max_errors:
            print("... %d more findings not shown" % (n - args.max_errors))
        print("%d finding(s)" % n, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
