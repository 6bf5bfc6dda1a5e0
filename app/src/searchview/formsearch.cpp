// The corner-code search view and the character information panel beside its list.
#include "formmain.h"

void TFormMain::Button1Click() {}
void TFormMain::Button2Click() {}
void TFormMain::Button3Click() {}
void TFormMain::Button4Click() {}
void TFormMain::ComboBoxBM1Change() {}
void TFormMain::ListView1SelectItem(QListWidgetItem*, bool) {}
void TFormMain::RunCornerSearch() {}
uint8_t TFormMain::OnCornerResult(const FindHzResult*) { return 1; }
void TFormMain::ShowCharInfo(char16_t) {}
