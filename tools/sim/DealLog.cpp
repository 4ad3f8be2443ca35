#include "DealLog.h"

#include <cstdio>

namespace sim {

namespace {

void appendInt(std::string& s, long long v) {
    char buf[24];
    int n = std::snprintf(buf, sizeof buf, "%lld", v);
    s.append(buf, std::size_t(n));
}

void appendCodes(std::string& s, const std::vector<int>& codes) {
    s += '[';
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) s += ',';
        appendInt(s, codes[i]);
    }
    s += ']';
}

template <int N>
void appendCodes(std::string& s, const rules::CardList<N>& cards) {
    s += '[';
    for (int i = 0; i < cards.size(); ++i) {
        if (i) s += ',';
        appendInt(s, cards[i]);
    }
    s += ']';
}

void appendBool(std::string& s, bool b) { s += b ? "true" : "false"; }

template <class F>
void appendPair(std::string& s, const char* key, F value) {
    s += ",\"";
    s += key;
    s += "\":[";
    appendInt(s, value(0));
    s += ',';
    appendInt(s, value(1));
    s += ']';
}

}  // namespace

void TurnRecord::begin(const rules::State& s, int p, bool full) {
    open = true;
    player = p;
    out = -1;
    ppuk = false;
    flips.clear();
    captured.clear();
    junk.clear();
    events.clear();
    if (!full) return;
    hand.clear();
    for (rules::Code c : s.player(p).hand) hand.push_back(c);
    desk.clear();
    appendDesk(desk, s);
}

void appendDesk(std::string& out, const rules::State& s) {
    out += '[';
    bool firstSlot = true;
    for (std::size_t slot = 0; slot < s.slotMonth.size(); ++slot) {
        int m = s.slotMonth[slot];
        if (m == 0) continue;
        if (!firstSlot) out += ',';
        firstSlot = false;
        out += '[';
        appendInt(out, long(slot));
        out += ",[";
        bool firstCard = true;
        for (rules::Code c : s.desk) {
            if (s.stackMonth(c) != m) continue;
            if (!firstCard) out += ',';
            firstCard = false;
            appendInt(out, c);
        }
        out += "]]";
    }
    out += ']';
}

void turnLine(std::string& line, int deal, int turn, const TurnRecord& t, const rules::State& s) {
    line = "{\"type\":\"turn\",\"deal\":";
    appendInt(line, deal);
    line += ",\"turn\":";
    appendInt(line, turn);
    line += ",\"player\":";
    appendInt(line, t.player);
    line += ",\"hand\":";
    appendCodes(line, t.hand);
    line += ",\"desk\":";
    line += t.desk;
    line += ",\"out\":";
    if (t.out < 0) line += "null";
    else appendInt(line, t.out);
    line += ",\"flips\":";
    appendCodes(line, t.flips);
    line += ",\"captured\":";
    appendCodes(line, t.captured);
    line += ",\"junk_in\":";
    appendCodes(line, t.junk);
    line += ",\"events\":[";
    for (std::size_t i = 0; i < t.events.size(); ++i) {
        if (i) line += ',';
        line += '"';
        line += t.events[i];
        line += '"';
    }
    line += ']';
    appendPair(line, "points", [&](int i) { return rules::cardPoints(s, i); });
    line += "}\n";
}

void dealLine(std::string& line, int deal, int result, const rules::State& s) {
    auto player = [&](int i) -> const rules::PlayerState& { return s.player(i); };
    line = "{\"type\":\"deal\",\"deal\":";
    appendInt(line, deal);
    line += ",\"result\":";
    appendInt(line, result);
    line += ",\"winner\":";
    appendInt(line, s.humanWon ? 1 : 0);
    line += ",\"piles\":[";
    for (int i = 0; i < 2; ++i) {
        if (i) line += ',';
        line += "{\"light\":";
        appendCodes(line, player(i).lightPile);
        line += ",\"point\":";
        appendCodes(line, player(i).pointPile);
        line += ",\"strip\":";
        appendCodes(line, player(i).stripPile);
        line += ",\"skin\":";
        appendCodes(line, player(i).skinPile);
        line += '}';
    }
    line += "],\"as_skin\":";
    appendBool(line, s.septemberAsSkin);
    appendPair(line, "go", [&](int i) { return player(i).goCount; });
    appendPair(line, "bomb", [&](int i) { return player(i).bombCount; });
    appendPair(line, "shake", [&](int i) { return player(i).shakeCount; });
    appendPair(line, "pressed", [&](int i) { return player(i).pressedCount; });
    line += ",\"first_turn\":[";
    for (int i = 0; i < 2; ++i) {
        if (i) line += ',';
        line += "{\"pressed\":";
        appendBool(line, player(i).firstTurnPressed);
        line += ",\"second_pressed\":";
        appendBool(line, player(i).secondTurnPressed);
        line += ",\"ttadak\":";
        appendBool(line, player(i).firstTurnTtadak);
        line += ",\"kiss\":";
        appendBool(line, player(i).firstTurnKiss);
        line += '}';
    }
    line += ']';
    appendPair(line, "points", [&](int i) { return rules::cardPoints(s, i); });
    line += ",\"base\":";
    appendInt(line, s.baseScore);
    line += ",\"doubles\":";
    appendInt(line, s.doubleCount);
    line += ",\"go_bak\":";
    appendBool(line, s.goBak);
    line += ",\"pi_bak\":";
    appendBool(line, s.piBak);
    line += ",\"guang_bak\":";
    appendBool(line, s.guangBak);
    line += ",\"meoung_dda\":";
    appendBool(line, s.meoungDda);
    line += ",\"amount\":";
    appendInt(line, s.paidAmount);
    appendPair(line, "totals", [&](int i) { return player(i).score; });
    line += "}\n";
}

void redealLine(std::string& line, int deal) {
    line = "{\"type\":\"redeal\",\"deal\":";
    appendInt(line, deal);
    line += "}\n";
}

}  // namespace sim
