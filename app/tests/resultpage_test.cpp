// The result page in the live web view, on the staged sample installation: this test program
// plays the dictionary application with the stage's libraries and data (working directory: the
// stage). The page's DOM is read back from the view and set against the lines that the page
// builder gives for the same query; the sound icon, the picture, a word link and the page's
// automation objects are used as a user would, with the pointer of a private X server.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <platform/codepage.h>
#include <platform/paths.h>
#include <testsupport.h>

#include "appsupport.h"
#include "dictionary/characterlist.h"
#include "formmain.h"
#include "resultpage/pagebuilder.h"
#include "webpage/activexchannel.h"
#include "webpage/resultpageview.h"
#include "webpage/resultwebpage.h"

using namespace apptest;
using namespace dictionary;
namespace fs = std::filesystem;

namespace {

class ResultPageTest : public DesktopSuite {
protected:
    static void SetUpTestSuite()
    {
        DesktopSuite::SetUpTestSuite();
        mirrorPageFiles();
    }

    // The page loads the program's files from the folder of the program that runs: this test
    // program's own. It gets the stage's sound icon and pictures, as links to the same files.
    static void mirrorPageFiles()
    {
        const fs::path stage = testsupport::stageDir();
        const fs::path here = platform::programHostDir();
        fs::create_directories(here / "tif");
        auto mirror = [](const fs::path& from, const fs::path& to) {
            std::error_code error;
            if (fs::exists(to)) return;
            fs::create_hard_link(from, to, error);
            if (error) fs::copy_file(from, to);
        };
        mirror(stage / "sound.gif", here / "sound.gif");
        for (const fs::directory_entry& picture : fs::directory_iterator(stage / "tif"))
            mirror(picture.path(), here / "tif" / picture.path().filename());
    }
};

// The page's console messages (Qt WebEngine logs them under the category "js").
std::vector<std::string> consoleMessages;
void recordConsole(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::string_view(context.category) == "js") consoleMessages.push_back(message.toStdString());
}

bool consoleHas(const std::string& text)
{
    return std::find(consoleMessages.begin(), consoleMessages.end(), text) != consoleMessages.end();
}

// Runs script in the page after every earlier script and answers its result.
QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    std::optional<QVariant> answer;
    page->runJavaScript(script, [&](const QVariant& value) { answer = value; });
    processEventsUntil([&] { return answer.has_value(); }, 10s);
    EXPECT_TRUE(answer.has_value()) << script.toStdString();
    return answer.value_or(QVariant());
}

// The whole document of the live page, and the document that the page builder's lines for the
// same query describe: the lines written into a fresh document, with the body's border none.
std::pair<std::string, std::string> livePageAndItsLines(TFormMain& form)
{
    QWebEnginePage* page = form.ResultPage->page();
    const std::string live = evaluate(page, QStringLiteral("document.documentElement.outerHTML")).toString().toStdString();

    form.PrepareCharQuery();  // the character's code line again: the page's words rewrote it
    QString lines = QStringLiteral("[");
    resultpage::buildPage({form.LastQuery, form.CodeLine, form.QueryStrokes, form.QueryStructure},
                          {form.Dictionary, form.ZdStructureNames, form.SectionTitles, form.WordLinkBase},
                          {[&](std::u16string_view line) { lines += javaScriptString(line) + QLatin1Char(','); },
                           [&](char16_t* word) { form.PrepareWordCodes(word); }, form.Kodrin.PYCode});
    lines += QLatin1Char(']');
    const std::string described =
        evaluate(page, QStringLiteral("(() => { const d = new DOMParser().parseFromString(%1.join(''), 'text/html');"
                                      " d.body.style.border = 'none'; return d.documentElement.outerHTML; })()")
                           .arg(lines))
            .toString()
            .toStdString();
    return {live, described};
}

// Each picture of the page once all have loaded: its address and natural width.
std::vector<std::pair<std::string, int>> pagePictures(QWebEnginePage* page)
{
    processEventsUntil(
        [&] { return evaluate(page, QStringLiteral("Array.from(document.images).every(i => i.complete)")).toBool(); },
        10s);
    std::vector<std::pair<std::string, int>> pictures;
    const QVariantList list =
        evaluate(page, QStringLiteral("Array.from(document.images).map(i => [i.src, i.naturalWidth])")).toList();
    for (const QVariant& item : list)
        pictures.emplace_back(item.toList().value(0).toString().toStdString(), item.toList().value(1).toInt());
    return pictures;
}

// The screen point at the centre of the first element that selector finds in the page.
std::optional<QPoint> screenPointOf(TFormMain& form, const QString& selector)
{
    const QVariantList centre =
        evaluate(form.ResultPage->page(),
                 QStringLiteral("(() => { const e = document.querySelector(\"%1\"); if (!e) return [];"
                                " e.scrollIntoView(); const r = e.getBoundingClientRect();"
                                " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                     .arg(selector))
            .toList();
    if (centre.size() != 2) return std::nullopt;
    return webView(form)->mapToGlobal(QPoint(centre[0].toInt(), centre[1].toInt()));
}

// A picture of the whole page: the view grows to the page's height while it is taken.
void saveWholePage(TFormMain& form, const std::string& file)
{
    QWebEngineView* view = webView(form);
    const QSize shown = view->size();
    const int height = evaluate(view->page(), QStringLiteral("document.documentElement.scrollHeight")).toInt();
    view->resize(shown.width(), std::clamp(height, shown.height(), 4000));
    processEventsUntil([] { return false; }, 800ms);
    EXPECT_TRUE(view->grab().save(QString::fromStdString(file)));
    view->resize(shown);
    processEventsUntil([] { return false; }, 300ms);
}

void clickAt(QPoint point)
{
    movePointer(point.x(), point.y());
    processEventsUntil([] { return false; }, 200ms);
    clickFirstButton(1);
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True once the sound device's file holds a sample other than silence.
bool hasSound(const std::string& path)
{
    const std::string bytes = fileText(path);
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
}

int scenario(const std::string& soundFile, const std::string& openedFile)
{
    qInstallMessageHandler(recordConsole);
    QLoggingCategory::setFilterRules(QStringLiteral("js.debug=true"));
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    int pagesWritten = 0;
    QObject::connect(form.ResultPage, &ResultPageView::documentComplete, [&] { ++pagesWritten; });
    form.show();

    // Start-up: the first entry of the list gets its page.
    if (!processEventsUntil([&] { return pagesWritten == 1; }, 30s)) return ADD_FAILURE() << "no page at start-up", 1;
    QWebEnginePage* page = form.ResultPage->page();
    EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
    const std::u16string firstCharacter = platform::toUtf16(captionCharacter(form.ListCaptions.at(0)), platform::CodePageAnsi);
    EXPECT_EQ(form.LastQuery, firstCharacter);
    {
        auto [live, described] = livePageAndItsLines(form);
        EXPECT_NE(live.find("styCHAR"), std::string::npos);
        EXPECT_EQ(live, described);
    }

    // A code typed into the query box and Enter: the page of the character that the code selects.
    const std::string xue = platform::fromUtf16(u"学", platform::CodePageAnsi);
    const auto listed = std::find_if(form.ListCaptions.begin(), form.ListCaptions.end(),
                                     [&](const std::string& caption) { return captionCharacter(caption) == xue; });
    if (listed == form.ListCaptions.end()) return ADD_FAILURE() << "学 is not listed", 1;
    const std::string code = listed->substr(5);
    const std::optional<size_t> selected = findListEntry(form.ListCaptions, code);
    if (!selected) return ADD_FAILURE() << "no entry for " << code, 1;
    emptyField(form.EditHZ);
    typeText(&form, QString::fromStdString(code));
    pressKey(&form, Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([&] { return pagesWritten == 2; }, 10s));
    processEventsUntil([] { return false; }, 500ms);
    EXPECT_EQ(pagesWritten, 2) << "the writes into the loaded page raise no further completion";
    EXPECT_EQ(form.LastQuery, platform::toUtf16(captionCharacter(form.ListCaptions[*selected]), platform::CodePageAnsi));
    {
        auto [live, described] = livePageAndItsLines(form);
        EXPECT_NE(live.find("styCIPY"), std::string::npos) << "a page with words";
        EXPECT_EQ(live, described);
    }
    EXPECT_EQ(page->url(), QUrl(QStringLiteral("about:blank")));

    // The sound icon and the character's picture have loaded from the program's folder.
    const auto pictures = pagePictures(page);
    const std::string folder = platform::utf16ToUtf8(dictionary::pageExeDir(platform::programHostDir()));
    const std::string picture = folder + "tif/" + QUrl::toPercentEncoding(QString::fromStdU16String(form.LastQuery)).toStdString() + ".gif";
    bool soundIcon = false, characterPicture = false;
    for (const auto& [address, width] : pictures) {
        EXPECT_GT(width, 0) << address;
        soundIcon |= address == folder + "sound.gif";
        characterPicture |= address == picture;
    }
    EXPECT_TRUE(soundIcon) << testing::PrintToString(pictures);
    EXPECT_TRUE(characterPicture) << picture << " " << testing::PrintToString(pictures);
    saveWholePage(form, testsupport::artefactDir() + "/result-page.png");

    // A click on the sound icon: the page's play creates Pronounce.Play, which speaks.
    EXPECT_EQ(form.ResultPage->activeX()->objects().count(), 0u);
    const std::optional<QPoint> icon = screenPointOf(form, QStringLiteral("img[src$='sound.gif']"));
    if (!icon) return ADD_FAILURE() << "no sound icon", 1;
    clickAt(*icon);
    EXPECT_TRUE(processEventsUntil([&] { return hasSound(soundFile); }, 10s)) << "no samples reached the sound device";
    EXPECT_EQ(form.ResultPage->activeX()->objects().count(), 1u);

    // A click on a word link: the desktop's browser gets the address; the page stays.
    const std::string href = evaluate(page, QStringLiteral("document.querySelector(\"a[target='_blank']\").href"))
                                 .toString()
                                 .toStdString();
    EXPECT_EQ(href.rfind("https://dict.zuvdex.example/dic.htm?ci=%", 0), 0u) << href;
    const std::optional<QPoint> link = screenPointOf(form, QStringLiteral("a[target='_blank']"));
    if (!link) return ADD_FAILURE() << "no word link", 1;
    clickAt(*link);
    auto opened = [&] { return fileText(openedFile); };
    EXPECT_TRUE(processEventsUntil([&] { return !opened().empty(); }, 10s)) << "xdg-open did not run";
    processEventsUntil([] { return false; }, 500ms);
    EXPECT_EQ(opened(), href + "\n");
    EXPECT_EQ(page->url(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(pagesWritten, 2);
    EXPECT_TRUE(evaluate(page, QStringLiteral("document.querySelector('.styCHAR') !== null")).toBool());

    // The page can neither navigate nor create what is not safe; errors go to its console.
    evaluate(page, QStringLiteral("location.href = 'https://example.org/'; 0"));
    evaluate(page, QStringLiteral("new ActiveXObject('No.Such').Go(1); new ActiveXObject('Pronounce.Play').Nothing(); 0"));
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return consoleHas("ActiveXObject(\"No.Such\"): the class could not be created (0x800401F3)") &&
                   consoleHas("ActiveXObject: \"Go\" not called, the object was refused") &&
                   consoleHas("ActiveXObject: the object has no method \"Nothing\" (0x80020006)");
        },
        5s))
        << testing::PrintToString(consoleMessages);
    EXPECT_EQ(page->url(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(pagesWritten, 2) << "a refused navigation completes no document";
    EXPECT_EQ(form.ResultPage->activeX()->objects().count(), 2u)
        << "nor does it release the page's objects (the sound icon's and the one without Nothing)";
    EXPECT_TRUE(evaluate(page, QStringLiteral("document.querySelector('.styCHAR') !== null")).toBool());

    // A right click in the page opens the menu.
    QWidget* surface = webView(form)->focusProxy();
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_TRUE(processEventsUntil([&] { return form.PopupMenu1->isVisible(); }, 2s));
    form.PopupMenu1->hide();

    // The next query rewrites the page: the objects of the page before are released. A call made
    // as the page completes, before its channel is up, waits for it and is answered.
    bool asked = false;
    QObject::connect(form.ResultPage, &ResultPageView::documentComplete, [&] {
        if (asked) return;
        asked = true;
        page->runJavaScript(QStringLiteral("window.answered = 'waiting';"
                                           " new ActiveXObject('Pronounce.Play').PronouncePinYin('ma1')"
                                           ".then(v => window.answered = 'answered ' + v);"));
    });
    form.ButtonQueryClick();
    EXPECT_TRUE(processEventsUntil([&] { return pagesWritten == 3; }, 10s));
    EXPECT_TRUE(processEventsUntil(
        [&] { return evaluate(page, QStringLiteral("window.answered")).toString() == QStringLiteral("answered null"); },
        5s))
        << evaluate(page, QStringLiteral("String(window.answered)")).toString().toStdString();
    EXPECT_EQ(form.ResultPage->activeX()->objects().count(), 1u) << "only the new page's object";
    return ::testing::Test::HasFailure() ? 1 : 0;
}

}  // namespace

TEST_F(ResultPageTest, LivePageMatchesItsLinesAndItsIconsPicturesLinksAndSoundsWork)
{
    testsupport::TempDir folder;
    // Stands in for the desktop's default program: it notes what it was asked to open.
    folder.write("bin/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../opened\"\n");
    fs::permissions(folder.file("bin/xdg-open"), fs::perms::owner_all);
    const std::string path = folder.path() + "/bin:" + std::getenv("PATH");
    auto child = testsupport::runInChild(
        [&] {
            setenv("PATH", path.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", folder.file("sound.raw").c_str(), 1);
            // The sample installation's registry lies beside the staged program.
            setenv("ZUV_REGISTRY", (testsupport::stageDir() + "/registry.reg").c_str(), 1);
            return scenario(folder.file("sound.raw"), folder.file("opened"));
        },
        testsupport::stageDir());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
