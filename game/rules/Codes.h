// The int codes the game keeps in its fields, parameters and results: who is who, how far the deal
// is, and how a deal ended.
#pragma once

namespace rules {

// The players' indices (turnPlayer, nextFirstPlayer, a payment's winner, the players' arrays).
constexpr int kComputer = 0;
constexpr int kHuman = 1;

// How far the deal is (gameState).
constexpr int kNoDeal = 0;
constexpr int kDealPlaying = 1;
constexpr int kDealFinished = 2;

// How a deal ended (gameFinish, finishDeal, result): a player who stopped or made a third ppuk wins
// (the winner's index); with both hands played out the points decide; four cards of one month dealt
// to a hand win at once.
constexpr int kEndOnPoints = -1;
constexpr int kEndComputerWins = kComputer;
constexpr int kEndHumanWins = kHuman;
constexpr int kEndHumanDealtFour = 3;
constexpr int kEndComputerDealtFour = -3;

}  // namespace rules
