/*
 * Implements the shared test helpers: temporary folders that remove themselves, whole-file reads
 * and writes, a fork-based runner that runs a test body in its own process and ZUV_NAMESPACE,
 * lookups of the stage and artefact folders, and a recorder that takes over the platform
 * message-box presenter. runInChild captures the child's output in a TempDir file and, once the
 * child has been reaped, deletes the shared-memory sections and lock files left under its
 * namespace. RecordedBoxes catches boxes only while it lives, since its destructor passes an empty
 * presenter.
 */
#include "testsupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <platform/codepage.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

std::string tempRoot()
{
    // An unset or empty ZUV_TEST_TMP falls back to the system temp folder; the folder is created
    // when missing, so callers can use it at once.
    const char* root = std::getenv("ZUV_TEST_TMP");
    std::string dir = root && *root ? root : fs::temp_directory_path().string();
    fs::create_directories(dir);
    return dir;
}

std::string uniqueSuffix()
{
    // The atomic counter keeps suffixes distinct between threads, and the pid keeps them distinct
    // between processes, e.g. "4123-0", then "4123-1".
    static std::atomic<int> counter{0};
    return std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// A child ends with _exit, so the sections and mutex lock files of its namespace outlive it;
// nobody else uses that namespace, so they are removed once it has ended.
void removeNamespace(const std::string& ns)
{
    // Sections in /dev/shm are named with the user id and namespace, e.g.
    // "zuv-1000-test-4123-0-..."; lock files in XDG_RUNTIME_DIR or /tmp/zuv-UID start with the
    // namespace alone. Every error is ignored, so a missing folder simply leaves nothing to
    // remove.
    const std::string uid = std::to_string(getuid());
    const std::string sectionPrefix = "zuv-" + uid + "-" + ns + "-";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/dev/shm", ignored))
        if (entry.path().filename().string().starts_with(sectionPrefix)) fs::remove(entry.path(), ignored);

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    for (const std::string& dir : {std::string(runtime ? runtime : ""), "/tmp/zuv-" + uid}) {
        if (dir.empty()) continue;
        for (const auto& entry : fs::directory_iterator(dir, ignored))
            if (entry.path().filename().string().starts_with(ns + "-")) fs::remove(entry.path(), ignored);
    }
}

}  // namespace

TempDir::TempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the created path; on
    // failure it throws rather than leave path_ empty.
    std::string pattern = tempRoot() + "/zuv-" + uniqueSuffix() + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder under " + tempRoot());
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions are added back first, so a test that made the folder read-only does not
    // stop remove_all; errors are swallowed so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, const std::vector<uint8_t>& bytes) const { writeFile(file(name), bytes); }
void TempDir::write(std::string_view name, std::string_view text) const { writeFile(file(name), text); }

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void writeFile(const std::string& path, std::string_view text)
{
    // Parent folders are created first, so "a/b.txt" can be written into a fresh folder; the
    // stream is checked after writing, so a failed open and a failed write both throw.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

ChildResult runInChild(const std::function<int()>& body, const std::string& workDir)
{
    TempDir scratch;
    std::string outputPath = scratch.file("output");
    const std::string ns = "test-" + uniqueSuffix();
    // Flushing every stdio stream before fork keeps buffered output from being written twice, once
    // by each process.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Standard output and standard error of the child both go to the scratch file; when it
        // cannot be opened they stay inherited.
        int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        setenv("ZUV_NAMESPACE", ns.c_str(), 1);
        // Exit code 125 marks a failed chdir before the body runs. _exit skips atexit handlers and
        // static destructors of the copied image, so stdio is flushed by hand just before it.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(125);
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The namespace is cleaned only after waitpid, when nothing uses it any more; a child killed
    // by signal 9 gives exit code 128 + 9 = 137.
    removeNamespace(ns);
    ChildResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outputPath, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

std::string stageDir()
{
    const char* stage = std::getenv("ZUV_STAGE");
    if (!stage || !*stage) throw std::runtime_error("ZUV_STAGE is not set");
    return stage;
}

std::string artefactDir()
{
    const char* dir = std::getenv("ZUV_ARTEFACTS");
    std::string path = dir && *dir ? dir : tempRoot() + "/artefacts";
    fs::create_directories(path);
    return path;
}

RecordedBoxes::RecordedBoxes()
{
    // Every box is answered with IDOK, so the code under test goes on as if the user had pressed
    // OK; the lambda captures this, so boxes land in this object.
    platform::setMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
        boxes_.push_back(request);
        return platform::IDOK;
    });
}

RecordedBoxes::~RecordedBoxes() { platform::setMessageBoxPresenter({}); }

std::vector<std::string> RecordedBoxes::lines() const
{
    std::vector<std::string> result;
    for (const auto& box : boxes_)
        result.push_back(platform::utf16ToUtf8(box.caption) + ": " + platform::utf16ToUtf8(box.text));
    return result;
}

}  // namespace testsupport
