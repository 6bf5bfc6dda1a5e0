#pragma once
// The help file: closes a help window that is already open, then opens "Zuvdex.chm" with the
// desktop's default program; says so when the file is missing.
void openHelpFile();
