// MainMenuBar: the File menu with Quit and the Edit menu, whose items act on the
// focused text control.
#pragma once

#include <QMenuBar>

namespace proofdesk {

// Fills bar with FileMenu (FileQuit) and EditMenu (EditUndo ... EditSelectAll);
// every menu and item carries its name as its object name.
void buildMainMenuBar(QMenuBar* bar);

}  // namespace proofdesk
