#pragma once
// The program's message-box presenter: a real modal Qt message box with the caption, text,
// icon and buttons that the platform's messageBox asks for.
#include <platform/msgbox.h>

int showQtMessageBox(const platform::MessageBoxRequest& request);
