/*
 * Creates a help page for this panel and lays it out.
 */
#include "panels/help/HelpPage.h"

void HelpPanel::loadCntHelp() {
    help::Page page(*this);
    page.build();
}
