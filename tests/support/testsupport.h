#pragma once
// Shared test helpers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/msgbox.h>

namespace testsupport {

// A fresh folder under ZUV_TEST_TMP (or the system's temp folder), removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
    void write(std::string_view name, const std::vector<uint8_t>& bytes) const;
    void write(std::string_view name, std::string_view text) const;

private:
    std::string path_;
};

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::string& path, std::string_view text);

struct ChildResult {
    int exitCode = -1;  // the body's answer; 128 + signal when it died
    std::string output;  // what it wrote to standard output and standard error
};

// Runs body in a forked child (a fresh process image for the libraries' file-scope tables)
// and waits for it. The child gets its own ZUV_NAMESPACE, so its named sections and mutexes
// meet only those of its own scenario; workDir, when given, becomes its working directory.
ChildResult runInChild(const std::function<int()>& body, const std::string& workDir = {});

// The stage folder of the build (ZUV_STAGE).
std::string stageDir();
// A folder for artefacts a person may look at (ZUV_ARTEFACTS), created on demand.
std::string artefactDir();

// Records every message box instead of showing it, while it lives.
class RecordedBoxes {
public:
    RecordedBoxes();
    ~RecordedBoxes();
    const std::vector<platform::MessageBoxRequest>& boxes() const { return boxes_; }
    // "caption: text" of each box, UTF-8, in order.
    std::vector<std::string> lines() const;

private:
    std::vector<platform::MessageBoxRequest> boxes_;
};

}  // namespace testsupport
