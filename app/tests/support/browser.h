#pragma once
// A web browser on the private desktop, started afresh on a local page: a profile folder of its
// own, the page written beside it, and where the page's characters lie on the screen, as the
// page itself measures them once it is drawn.
#include <QPoint>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "testsupport.h"

namespace apptest {

// How one browser starts. In the command, "{profile}" stands for the fresh profile folder and
// "{page}" for the page's file: address; the profile starts with profileFiles (name, content).
struct BrowserLaunch {
    std::vector<std::string> command;
    std::vector<std::pair<std::string, std::string>> profileFiles;
    std::vector<std::string> env;  // "NAME=value"
};

// Debian's firefox-esr in a window of width × height at the screen's top left: no first-run,
// welcome or what's-new pages, no default-browser check, nothing that reaches for the network.
BrowserLaunch firefoxEsr(int width, int height);

// Debian's chromium in an application window (the page without the browser's bars) of width ×
// height at the screen's top left: no first-run pages, nothing that reaches for the network.
// env is its environment's additions ("NAME=value").
BrowserLaunch chromium(int width, int height, std::vector<std::string> env = {});

// A page in large type (48 px) with body as its body. Once drawn, its script puts into its
// title where the centre of each character of its elements marked data-measured lies on the
// screen: those of the page first, then those of its iframes, in document order.
std::string measuredPage(const std::string& body);

class BrowserPage {
public:
    // Starts the browser on html and waits, at most timeout, until the page has reported where
    // its characters lie.
    BrowserPage(const BrowserLaunch& launch, const std::string& html,
                std::chrono::milliseconds timeout = std::chrono::seconds(60));

    bool shown() const { return !centres_.empty(); }
    pid_t pid() const { return process_->pid(); }
    // The screen centre of each measured character, by its index.
    const std::map<int, QPoint>& centres() const { return centres_; }
    // What the browser wrote to its standard output and error so far.
    std::string log() const;

private:
    std::unique_ptr<testsupport::TempDir> folder_;
    std::unique_ptr<testsupport::ChildProcess> process_;
    std::map<int, QPoint> centres_;
};

}  // namespace apptest
