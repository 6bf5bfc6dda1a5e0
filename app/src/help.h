#pragma once
#include <string_view>

// The help file: closes a help window that is already open, then opens "Zuvdex.chm" with the
// desktop's default program; says so when the file is missing.
void openHelpFile();

// Whether a window with this title (UTF-8) shows the help: the help's own title, or that title
// behind the name of the viewer that shows it ("xCHM v. 1.35: 漢字屬性字典").
bool isHelpWindowTitle(std::string_view title);
