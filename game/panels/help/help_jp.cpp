/*
 * Sets up a help page on this panel and builds it.
 */
#include "panels/help/HelpPage.h"

void HelpPanel::loadJpHelp() {
    help::Page page(*this);
    page.build();
}
