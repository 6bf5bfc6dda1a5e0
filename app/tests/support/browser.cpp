/*
 * Builds the start-up recipes for two browsers and a page that measures where its own characters
 * lie, then starts a browser on such a page and reads those positions back. firefoxEsr and
 * chromium return a BrowserLaunch whose command holds the {profile} and {page} placeholders.
 * measuredPage wraps a body with MeasuringScript. BrowserPage writes the profile files and the
 * page into a fresh temporary folder, fills in the placeholders and starts the browser. It then
 * polls the X server's top-level windows until one of the browser's windows has a title that
 * centresInTitle can parse. The script and the parser share one format: "chars X,Y X,Y ...".
 */
#include "browser.h"

#include <unistd.h>

#include <sstream>

#include "x11/x11windows.h"

namespace apptest {

namespace {

// Must match the prefix that MeasuringScript writes into document.title. The page's first title,
// "loading", lacks it, so no centres are read before the measurement is done.
constexpr std::string_view TitleMark = "chars ";

// Firefox's own preferences for a profile that tests start: nothing comes up but the page, and
// nothing reaches for the network (the machines that run the tests have none).
constexpr const char* FirefoxPreferences = R"(
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("browser.messaging-system.whatsNewPanel.enabled", false);
user_pref("browser.uitour.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.translations.enable", false);
user_pref("browser.translations.automaticallyPopup", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("toolkit.telemetry.archive.enabled", false);
user_pref("app.update.auto", false);
user_pref("app.update.checkInstallTime", false);
user_pref("app.normandy.enabled", false);
user_pref("messaging-system.rsexperimentloader.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("extensions.systemAddon.update.enabled", false);
user_pref("browser.search.update", false);
user_pref("browser.region.update.enabled", false);
user_pref("browser.region.network.url", "");
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.prefetch-next", false);
user_pref("layout.css.devPixelsPerPx", "1.0");
)";

// Measures once the page and its fonts are in and two frames are drawn.
constexpr const char* MeasuringScript = R"(
function centres(doc, left, top, ratio, out) {
  for (const element of doc.querySelectorAll('[data-measured]')) {
    const walker = doc.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      for (let i = 0; i < node.data.length;) {
        const size = node.data.codePointAt(i) > 0xffff ? 2 : 1;
        const range = doc.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + size);
        const box = range.getBoundingClientRect();
        out.push(Math.floor(left + (box.left + box.width / 2) * ratio) + ',' +
                 Math.floor(top + (box.top + box.height / 2) * ratio));
        i += size;
      }
    }
  }
  for (const frame of doc.querySelectorAll('iframe')) {
    const box = frame.getBoundingClientRect();
    centres(frame.contentDocument, left + (box.left + frame.clientLeft) * ratio,
            top + (box.top + frame.clientTop) * ratio, ratio, out);
  }
}
addEventListener('load', () => document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => {
  const ratio = devicePixelRatio;
  const left = (window.mozInnerScreenX ?? screenX + outerWidth - innerWidth) * ratio;
  const top = (window.mozInnerScreenY ?? screenY + outerHeight - innerHeight) * ratio;
  const out = [];
  centres(document, left, top, ratio, out);
  document.title = 'chars ' + out.join(' ');
}))));
)";

std::string replaced(std::string text, std::string_view mark, const std::string& value)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// The centres that a title "chars X,Y X,Y ..." names; empty for any other title.
std::map<int, QPoint> centresInTitle(const std::string& title)
{
    std::map<int, QPoint> centres;
    // rfind at position 0 tests only whether the title begins with the mark.
    if (title.rfind(TitleMark, 0) != 0) return centres;
    std::istringstream words(title.substr(TitleMark.size()));
    std::string word;
    int x = 0, y = 0;
    char comma = 0;
    // The index is the word's position in the title, so "chars 120,80 168,80" gives {0: (120,80),
    // 1: (168,80)}. The first word that does not read as int, comma, int ends the parse and keeps
    // the points read so far. "chars " with no words gives an empty map, so the caller keeps
    // waiting.
    for (int index = 0; words >> word; ++index) {
        std::istringstream point(word);
        if (!(point >> x >> comma >> y) || comma != ',') break;
        centres[index] = QPoint(x, y);
    }
    return centres;
}

}  // namespace

BrowserLaunch firefoxEsr(int width, int height)
{
    // For 800 × 600 this gives "width":"800","height":"600". It goes into the main-window entry of
    // xulstore.json beside screenX and screenY 0, so the window opens at the top left at that
    // size.
    const std::string size = "\"width\":\"" + std::to_string(width) + "\",\"height\":\"" + std::to_string(height) + "\"";
    return BrowserLaunch{
        {"/usr/bin/firefox-esr", "--no-remote", "--new-instance", "--profile", "{profile}", "{page}"},
        {{"user.js", FirefoxPreferences},
         {"xulstore.json",
          R"({"chrome://browser/content/browser.xhtml":{"main-window":{"screenX":"0","screenY":"0",)" + size +
              R"(,"sizemode":"normal"}}})"}},
        // On the X server, without crash reports.
        {"MOZ_ENABLE_WAYLAND=0", "MOZ_CRASHREPORTER_DISABLE=1"},
    };
}

BrowserLaunch chromium(int width, int height, std::vector<std::string> env)
{
    // {profile} and {page} are filled in by BrowserPage; --app shows the page without the
    // browser's bars.
    std::vector<std::string> command{"/usr/bin/chromium",
                                     "--user-data-dir={profile}",
                                     "--no-first-run",
                                     "--no-default-browser-check",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--window-position=0,0",
                                     "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                     "--app={page}"};
    if (geteuid() == 0) command.push_back("--no-sandbox");  // it refuses to run as root with its sandbox
    return BrowserLaunch{std::move(command), {}, std::move(env)};
}

// The script sits in the head and only registers a load listener, so it runs once the body below
// has been parsed and drawn.
std::string measuredPage(const std::string& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>loading</title>"
           "<style>body { margin: 0; padding: 20px; font: 48px \"WenQuanYi Micro Hei\"; }</style><script>" +
           std::string(MeasuringScript) + "</script></head><body>" + body + "</body></html>";
}

BrowserPage::BrowserPage(const BrowserLaunch& launch, const std::string& html, std::chrono::milliseconds timeout)
    : folder_(std::make_unique<testsupport::TempDir>())
{
    // The profile lives inside the page's temporary folder, so each BrowserPage starts with a
    // profile of its own.
    const std::string profile = folder_->file("profile");
    for (const auto& [name, content] : launch.profileFiles) testsupport::writeFile(profile + "/" + name, content);
    folder_->write("page.html", html);

    // Its output goes to a file: a pipe that nobody reads would stop it once full.
    std::vector<std::string> command{"sh", "-c", "exec \"$@\" >\"$0\" 2>&1", folder_->file("browser.log")};
    // Each word gets both placeholders replaced; {page} becomes a file: address of page.html in
    // the same folder.
    for (const std::string& word : launch.command)
        command.push_back(replaced(replaced(word, "{profile}", profile), "{page}", "file://" + folder_->file("page.html")));
    // Without WAYLAND_DISPLAY the browser opens its window on the X server, where the window
    // search below looks for it.
    testsupport::ChildProcess::Options options;
    options.setEnv = launch.env;
    options.unsetEnv = {"WAYLAND_DISPLAY"};
    // Nothing is captured here because the shell has already sent both output streams to
    // browser.log.
    options.captureOutput = false;
    // The shell execs the browser, so the browser keeps the child's pid, and window ownership can
    // be matched against process_->pid().
    process_ = std::make_unique<testsupport::ChildProcess>(command, options);

    // The wait's result is not checked here; shown() reports afterwards whether centres arrived. A
    // window of the process with an unparsable title sets centres_ to empty, and the loop moves on
    // to the next window.
    testsupport::waitFor(
        [&] {
            for (x11::WindowId window : x11::topLevelWindows()) {
                if (x11::windowPid(window) != process_->pid()) continue;
                centres_ = centresInTitle(x11::windowTitle(window));
                if (!centres_.empty()) return true;
            }
            return false;
        },
        timeout);
}

// Reads the whole log as it stands; the browser may still be appending to it.
std::string BrowserPage::log() const
{
    const std::vector<uint8_t> bytes = testsupport::readFile(folder_->file("browser.log"));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace apptest
