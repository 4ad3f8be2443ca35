// The rules page in English.
#include "panels/help/HelpPage.h"

// Queues the page in reading order on a local Page and lays it out with the single build() at the
// end. The text restates rules that live in Player and GameDesk, so a score, threshold or payment
// changed there has to be changed in the wording and worked figures here too.
void HelpPanel::loadEnHelp() {
    help::Page page(*this);

    page.title("Introduction");
    // Adjacent string pieces are joined with nothing between them, so a piece that breaks between
    // two words carries its own trailing space.
    page.para("Go-Stop is the best-loved card game of Korea. It is played with hwatu, the Korean flower cards, "
              "and takes its name from the decision at its heart: once you have scored enough, you either call "
              "\"Go\" and play on for more, or call \"Stop\" and collect your winnings. Here you play one against "
              "one with the computer.");

    page.title("Players and cards");
    // Bright, animal, ribbon and junk in this text are light, point, strip and skin in Player's
    // piles and scoring methods.
    page.para("Two players take part: you and the computer. The deck has 50 cards: 48 flower cards, four for "
              "each month of the year, and two jokers. Every flower card is of one of four kinds: bright, animal, "
              "ribbon or junk. The table shows the 48 flower cards by month and kind.");
    // Each heading starts 59 units left of its column's first card centre (219 - 59 = 160), and
    // the columns are 258 apart. The last centre, 1111, is the second junk card, 118 right of the
    // first. Move a heading and its card centres together to keep them aligned.
    page.cardTable({{"Bright", "Animals", "Ribbons", "Junk"},
                    {160, 418, 676, 934},
                    {219, 477, 735, 993, 1111},
                    {"JAN.", "FEB.", "MAR.", "APR.", "MAY", "JUN.", "JUL.", "AUG.", "SEP.", "OCT.", "NOV.",
                     "DEC."}});

    page.title("Play");
    page.para("Every deal begins like this:");
    // Two hands of 10 and 8 table cards use 28 of the 50 cards, which leaves the 22 named here.
    // The draw order of GameDesk::stackDeck() has the same split.
    page.bullet("Each player receives ten cards, and eight cards are laid face up on the table. The other 22 "
                "cards form the stock, face down.");
    page.bullet("Cards of the same month on the table are stacked together.");
    page.bullet("A joker dealt to the table goes straight to the junk pile of the player who leads, and a card "
                "from the stock takes its place.");
    page.bullet("A player who is dealt all four cards of one month wins the deal at once with 5 points.");
    page.bullet("If all four cards of one month end up on the table, the cards are dealt again. Nothing is paid, "
                "and the same player leads.");
    page.para("You lead the first deal; after that, the winner of each deal leads the next. The players take "
              "turns, and every turn has two steps:");
    // The caller passes the step number, so inserting a step means renumbering those after it and
    // correcting the "two steps" announced above.
    page.step(1, "Play one card from your hand. If a card of the same month lies on the table, your card is "
                 "placed on it; otherwise it gets a place of its own.");
    page.step(2, "The top card of the stock is turned over and placed on the table in the same way.");
    page.para("Cards match by month only, whatever their kind.");
    page.para("Each of the two cards captures according to what it finds on the table:");
    page.bullet("One card of its month: you take both cards.");
    page.bullet2("A card that finds no card of its month stays on the table.");
    page.bullet2("The cards you capture are laid out in front of you, sorted by kind.");
    page.bullet("Two cards of its month: you take your card and one of the two.");
    page.bullet2("If the two are of different kinds, you choose which one to take.");
    page.bullet2("If they are of the same kind, the one worth more is taken for you, for example a double junk "
                 "card rather than a plain one. The other card stays on the table.");
    page.bullet("Three cards of its month: you take all four cards, and your opponent gives you one junk card.");
    // The quoted heading is plain text, not a reference, so it has to be kept equal to the title()
    // further down. The 7 is the first whole score above the 6 at which Player starts goThreshold.
    page.para("The cards you capture score points, as described under \"Ending the play and payments\". As soon "
              "as your points reach 7, you choose between Go and Stop.");
    page.para("The deal ends when a player stops, or when all the cards have been played.");
    // A sub-title has no red band, so the events below still read as part of the section "Play".
    page.subTitle("Special events during the play");
    page.para("When the card you play and the card turned over from the stock are of the same month, or when "
              "your turn clears the table, something special happens:");
    page.step(1, "Kiss (jjok, 쪽): your card found no match, and the stock card is of its month. You take both "
                 "cards and one junk card from your opponent.");
    page.step(2, "Ppuk (뻑): your card found one match, and the stock card is the third card of that month. You "
                 "take nothing: the three cards stay stacked on the table. Whoever later plays or turns over the "
                 "fourth card of that month takes all four, and one junk card from the other player.");
    page.step(3, "Ttadak (따닥): two cards of the month lay on the table, and your card and the stock card are the "
                 "other two. You take all four cards and one junk card from your opponent.");
    page.step(4, "Sweep (sseul, 쓸): your turn leaves the table empty. Your opponent gives you one junk card.");
    // The debt is counted in junk value, not in cards: a debt of three can be met by a two and a
    // one. An opponent who owes one but holds only a card worth two gives that card and so
    // overpays.
    page.para("Your opponent pays the junk cards he owes with plain junk cards. A debt of three starts with a "
              "junk card worth two, and an opponent without plain junk cards pays with a card worth two. If all "
              "his junk together is worth less than he owes, you take all of it. On the very last turn of a deal "
              "no junk changes hands.");
    // Player::getCardPoints() adds these bonuses to the pile points, from flags that reset()
    // clears for each deal. Ppuk is "pressed" there: one on both the first and the second turn
    // gives 3 + 5 = 8.
    page.para("On your first turn, a kiss, a ppuk or a ttadak is worth 3 extra points. If your first turn was a "
              "ppuk and your second turn is a ppuk again, you score 5 more. A player who makes three ppuks in "
              "one deal wins it at once.");
    page.para("Other special events:");
    page.bullet("Shake (heundeulgi, 흔들기): you hold three cards of one month and play one of them while no card "
                "of that month lies on the table. The three cards are shown to your opponent, and your payment "
                "is doubled if you win the deal.");
    // The 8 is where the switch starts to pay: two more units make a junk value of 10, the first
    // that scores. The cup then no longer counts as an animal, so a player with five animals gives
    // up their 1 point.
    page.bullet("The September animal: the chrysanthemum sake cup counts as an animal. Once your junk is worth 8 "
                "or more while the cup lies among your animals, you are asked, once per deal, whether to count "
                "it as two junk cards instead.");

    page.title("The bomb");
    // The dummies keep the hands in step: from ten cards, three leave and two dummies come back,
    // leaving nine, as after any ordinary turn.
    page.para("If you hold three cards of one month and the fourth lies on the table, playing any of them is a "
              "bomb (poktan, 폭탄): all three go to the table at once, you take all four cards, your opponent "
              "gives you one junk card, and your payment is doubled if you win the deal. Your hand receives two "
              "dummy cards in place of the two extra cards you played. A dummy card is played like any other "
              "card, but it puts nothing on the table: only the stock card is turned over.");

    // The card drawn in exchange keeps the hand at the same size, so a joker does not use up one
    // of the player's turns.
    page.title("Playing jokers");
    page.para("The two jokers are junk cards: one counts as two junk cards, the other as three. A joker in your "
              "hand can be played whenever it is your turn: it goes straight to your junk pile, you draw the top "
              "card of the stock into your hand, and you play again. A joker turned over from the stock is "
              "placed on the card you have just played, and the next stock card is turned over. The joker is "
              "yours along with the rest of that turn's catch, unless the turn ends in a ppuk: then it stays on "
              "the ppuk until someone takes the fourth card of that month.");

    page.title("Ending the play and payments");
    page.para("The cards you capture score points. Each kind scores on its own, and the points of all kinds "
              "are added up:");
    page.para("Bright cards (kwang)");
    // These are the cases of Player::getLightPoints(). The rain bright matters only with exactly
    // three brights, and fewer than three score nothing.
    page.indented("Three brights score 3 points, but only 2 if one of them is the rain bright of December. Four "
                  "brights score 5 points, with or without the rain bright, and all five score 15 points.");
    page.para("Animal cards (yul or meoung)");
    // The two scores add up in getPointPoints(): the three birds alone give 5, and with two more
    // animals they give 5 + (5 - 4) = 6.
    page.indented("Five animals score 1 point, and every further animal 1 point more. The three bird cards of "
                  "February, April and August together, called godori, score 5 points on top.");
    // The high hex digit of a card id is its month: 0x21 is February, 0x41 April, 0x82 August. The
    // low digit alone does not tell the kind, since 0x22 is a ribbon but 0x82 a bird.
    page.cardGroup({{{0x21, -118}, {0x41, 0}, {0x82, 118}}}, "Godori");
    page.para("Ribbon cards (tti)");
    // Sets score even below five ribbons: one complete set alone gives 3, and two sets give (6 -
    // 4) + 3 + 3 = 8.
    page.indented("Five ribbons score 1 point, and every further ribbon 1 point more. Each complete set of three "
                  "scores 3 points on top: the red poem ribbons of January, February and March, the blue "
                  "ribbons of June, September and October, and the grass ribbons of April, May and July. The "
                  "ribbon of December counts towards the five but belongs to no set.");
    // The rows follow the order of the paragraph above, red, blue, then grass, and share the same
    // three distances so that the cards line up in columns.
    page.cardGroup({{{0x12, -118}, {0x22, 0}, {0x32, 118}},
                    {{0x62, -118}, {0x92, 0}, {0xA2, 118}},
                    {{0x42, -118}, {0x52, 0}, {0x72, 118}}},
                   "3-point ribbon sets");
    page.para("Junk cards (pi)");
    // The score is the total value less 9, never below 0. Nine cards, one of them worth two, have
    // the value 10 and score 1 point.
    page.indented("Ten junk cards score 1 point, and every further junk card 1 point more. What counts is the "
                  "value of your junk, and some cards are worth two.");
    page.para("Special cards: one junk card of November and one of December count as two junk cards each, and "
              "so does the double joker; the triple joker counts as three. The September animal serves as an "
              "animal or as two junk cards.");
    // At 177 either side of the centre the two cards are 354 apart, three times the usual 118, so
    // they read as separate examples and not as a set.
    page.cardGroup({{{0xB2, -177}, {0xC4, 177}}}, "Count as two junk cards each");
    page.cardGroup({{{0x91, 0}}}, "Animal or two junk");
    page.indented("Go or Stop: the first time your points reach 7 or more, you choose. Go plays on for more; "
                  "Stop ends the deal and you are paid. After a Go you are asked again only when your points "
                  "rise above what they were the last time you were asked. If this happens on the last turn of "
                  "the deal, the player stops automatically. If nobody stops, the deal ends when all the cards "
                  "have been played: the player with more points wins, and a tie goes to you.");
    page.indented("A deal won with four cards of one month in the hand scores 5 points. A deal won with a third "
                  "ppuk scores the winner's points, or 5 points if he has none.");
    // The figure is the uncapped amount. When GameDesk sets paymentCapped, paidAmount is less than
    // this formula gives.
    page.indented("The loser pays the winner 10 for every point; both totals start at 100,000 and are kept from "
                  "deal to deal. The payment is raised as follows, and every doubling multiplies the others, so "
                  "the payment is points × 10 × 2 to the power of the number of doublings:");
    // The explicit 270 puts these bullets one level below the indented paragraph while keeping the
    // "•" mark, which bullet2() would change to "◦".
    page.bullet("One Go adds 1 point, two Go add 2 points.", 270);
    // Three Go double once, four twice and five three times, which multiplies the payment by 8.
    page.bullet("Three Go or more add no points, but double the payment for every Go after the second.", 270);
    page.bullet("Go-bak: the loser has called Go, whether or not the winner did. Doubled.", 270);
    page.bullet("Guang-bak: the winner has three or more brights and the loser has none. Doubled.", 270);
    // The number of cards decides here, unlike in junk scoring: nine cards with a value of 10
    // score a point but do not bring this doubling.
    page.bullet("Pi-bak: the winner has ten or more junk cards (counted as cards, not by value) and the loser "
                "has one to five. Doubled. A loser without a single junk card escapes it.", 270);
    page.bullet("Meoung-dda: the winner has seven or more animals. Doubled.", 270);
    page.bullet("Every bomb of the winner doubles the payment.", 270);
    page.bullet("Every shake of the winner doubles the payment.", 270);
    // The four doublings are the third Go, the seven animals, the shake and the loser's Go, hence
    // 2 to the power of 4 = 16. Three Go add no points, so the 10 stays as it is.
    page.bullet("Example: a Stop at 10 points after three Go, with seven animals and one shake, against a loser "
                "who had called Go, is doubled four times: 10 × 10 × 16 = 1,600.", 270);

    // This has to follow the last item, because build() works backwards from the end of the queue,
    // and the queue is gone with the local page on return.
    page.build();
}
