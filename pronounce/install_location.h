#pragma once
// The installation directory, whose "data" folder holds the sound files.
#include <string>

namespace pronounce {

// Writes the "InstallLocation" value of the product's uninstall entry into directory when it
// can read it, and leaves directory as it is otherwise.
void ReadInstallLocation(std::string& directory);

// The installation directory: the value above, else the folder of this library's own file.
std::string installDirectory();

}  // namespace pronounce
