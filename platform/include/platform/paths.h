#pragma once
// Windows-form paths. The host path /a/b is "Z:\a\b"; bare names are relative to the working
// directory; a path that starts with "\" lies on the working directory's drive (Z:). Another
// drive letter L maps to the folder named by the environment variable ZUV_DRIVE_L, else to
// "drive_l" in the program's directory.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Host path for a Windows-form path (UTF-8); nullopt with a reason when it cannot be formed: an
// empty path, a network path ("\\server\..."), a NUL character, or a drive whose folder is missing.
std::optional<std::string> toHostPath(std::string_view windowsPath, std::string* error = nullptr);
// Windows form of a host path; a relative host path is taken against the working directory.
std::string toWindowsPath(std::string_view hostPath);

// The running program's file, as a host path and in Windows form, and its folder (host).
std::string programHostPath();
std::string programFileName();
std::string programHostDir();

// Host folder that a drive letter maps to (Z: is the root); nullopt for a letter that is none.
std::optional<std::string> driveFolder(char driveLetter, std::string* error = nullptr);

}  // namespace platform
