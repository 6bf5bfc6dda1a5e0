/*
 * Translates between Windows-style paths and host paths: drive letters map to host folders, Z: to
 * the host root, and backslashes to slashes and back. Failures set the thread's last error code
 * and, when asked, a message. The program's own path is read once from /proc/self/exe and serves
 * both for the default drive folders and for programFileName.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "ascii.h"
#include "last_error.h"

namespace platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string withSlashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string currentDir()
{
    std::string buffer(256, '\0');
    // getcwd fails with ERANGE while the buffer is short, so the buffer doubles (256, 512, ...);
    // any other failure yields ".".
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

// Joins a drive's folder and the rest of a path (which starts with a separator or is empty).
std::string onDrive(const std::string& folder, std::string_view rest)
{
    // Folder "/mnt/c/" with rest "\Windows\x" gives "/mnt/c/Windows/x"; rest "foo", as in "C:foo",
    // gains a slash, giving "/mnt/c/foo"; folder "/" with an empty rest gives "/".
    std::string base = folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string tail = withSlashes(rest);
    if (!tail.empty() && tail.front() != '/') tail.insert(tail.begin(), '/');
    std::string joined = base + tail;
    return joined.empty() ? "/" : joined;
}

bool fail(std::string* error, int code, const std::string& why)
{
    detail::setLastErrorCode(code);
    if (error) *error = why;
    return false;
}

}  // namespace

std::optional<std::string> driveFolder(char driveLetter, std::string* error)
{
    if (!detail::isAsciiLetter(driveLetter)) {
        fail(error, EINVAL, std::string("\"") + driveLetter + "\" is not a drive letter");
        return std::nullopt;
    }
    const char upper = detail::asciiUpper(driveLetter);
    const char lower = detail::asciiLower(driveLetter);
    // Z: is the host root and needs no folder check.
    if (upper == 'Z') return std::string("/");

    const std::string variable = std::string("ZUV_DRIVE_") + upper;
    const std::string defaultFolder = programHostDir() + "/drive_" + lower;
    const char* mapped = std::getenv(variable.c_str());
    // An empty variable counts as unset: drive c uses ZUV_DRIVE_C, else the folder drive_c beside
    // the program.
    std::string folder = mapped && *mapped ? std::string(mapped) : defaultFolder;

    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fail(error, ENOENT,
             std::string("drive ") + upper + ": is not mapped: the folder " + folder +
                 " does not exist (set the environment variable " + variable + " to a folder, or create " +
                 defaultFolder + ")");
        return std::nullopt;
    }
    return folder;
}

std::optional<std::string> toHostPath(std::string_view windowsPath, std::string* error)
{
    if (windowsPath.empty()) {
        fail(error, ENOENT, "the path is empty");
        return std::nullopt;
    }
    if (windowsPath.find('\0') != std::string_view::npos) {
        fail(error, EINVAL, "the path contains a NUL character");
        return std::nullopt;
    }
    const std::string shown(windowsPath);
    // Two leading separators of either kind, as in "\\server\share", mark a network path.
    if (windowsPath.size() >= 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1])) {
        fail(error, EINVAL, "network paths are not supported: " + shown);
        return std::nullopt;
    }
    // "X:", "X:\..." and "X:/..." name a drive; a drive's current folder is its root.
    if (windowsPath.size() >= 2 && windowsPath[1] == ':' && detail::isAsciiLetter(windowsPath[0])) {
        std::string why;
        auto folder = driveFolder(windowsPath[0], &why);
        if (!folder) {
            fail(error, ENOENT, "cannot find " + shown + ": " + why);
            return std::nullopt;
        }
        return onDrive(*folder, windowsPath.substr(2));
    }
    // A rooted path lies on the working directory's drive, Z:, whose root is the host's root;
    // anything else is relative to the working directory. Both keep their text as it is.
    return withSlashes(windowsPath);
}

std::string toWindowsPath(std::string_view hostPath)
{
    std::string absolute(hostPath);
    if (absolute.empty() || absolute.front() != '/') {
        std::string cwd = currentDir();
        absolute = absolute.empty() ? cwd : (cwd == "/" ? "/" : cwd + "/") + absolute;
    }
    std::replace(absolute.begin(), absolute.end(), '/', '\\');
    return "Z:" + absolute;
}

std::string programHostPath()
{
    // Computed on the first call only and cached; if readlink fails the path stays empty, and
    // programHostDir then falls back to the working directory.
    static const std::string path = [] {
        std::string buffer(4096, '\0');
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return buffer;
    }();
    return path;
}

std::string programFileName() { return toWindowsPath(programHostPath()); }

std::string programHostDir()
{
    const std::string path = programHostPath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return currentDir();
    // "/opt/app/prog" gives "/opt/app", and "/prog" gives "/" rather than an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace platform
