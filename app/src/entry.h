#pragma once
// The program's entry: one copy only (named mutex "zuvdex"), the main window with its set-up,
// the about box, the message loop. Message boxes go to presenter from the start on.
#include <platform/msgbox.h>

int zuvdexMain(int argc, char** argv, const platform::MessageBoxPresenter& presenter);
