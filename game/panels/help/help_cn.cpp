/*
 * Builds a help page on this panel in Page's default font.
 */
#include "panels/help/HelpPage.h"

void HelpPanel::loadCnHelp() {
    help::Page page(*this);
    page.build();
}
