#include "table/GameDesk.h"

using namespace engine;

bool GameDesk::init() { return Layer::init(); }
bool GameDesk::buildTitleFace() { return true; }
bool GameDesk::buildPlayingFace() { return true; }
void GameDesk::menuStartBtnCallback(Ref*) {}
void GameDesk::menuRulesBtnCallback(Ref*) {}
void GameDesk::menuRulesGameBtnCallback(Ref*) {}
void GameDesk::menuAgainBtnCallback(Ref*) {}
void GameDesk::playSound(const std::string&) {}
void GameDesk::playSoundCallback(Node*, const std::string&) {}
std::string GameDesk::languageSuffix(int) { return ""; }
std::string GameDesk::localizedImage(const std::string& baseName) const { return baseName; }
