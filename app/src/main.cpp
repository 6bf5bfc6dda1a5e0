/*
 * Program entry: runs the application with Qt message boxes.
 */
#include "entry.h"
#include "qtmessagebox.h"

int main(int argc, char** argv) { return zuvdexMain(argc, argv, showQtMessageBox); }
