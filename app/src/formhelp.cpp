// Help and about: F1 anywhere in the main window and the help image open the help file; the
// about image shows the about box.
#include "about.h"
#include "formmain.h"
#include "help.h"

void TFormMain::FormKeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_F1) openHelpFile();
}

void TFormMain::Image7Click() { openHelpFile(); }

void TFormMain::Label12Click()
{
    if (dlgAbout) dlgAbout->exec();
}
