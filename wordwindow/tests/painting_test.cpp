// What the word window shows, checked on the pixels of the painted window: the ground, the
// frame, the lines, the two icons with their states, the icons' tooltips, and a screenshot for
// a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <platform/codepage.h>
#include <testsupport.h>

#include "word_host.h"

using namespace pelmotest;

namespace {

// The window's pale ground; expectedIcon ANDs each icon pixel onto it, and several checks compare
// pixels with it exactly.
const QRgb Ground = qRgb(250, 250, 210);
const QRgb Black = qRgb(0, 0, 0);
// Both icons sit in the window's icon row at y = 4, 16 x 15 each, the look-up icon 20 pixels right
// of the speaker.
const QRect SpeakerIcon(4, 4, 16, 15);
const QRect LookupIcon(24, 4, 16, 15);

// Returns nullptr only when the library cannot be loaded; a window that never shows still comes
// back, with a failure added, so each caller's ASSERT_TRUE catches only the failed load.
QWidget* loadAndShow(const HostScript& script, QPoint at = {300, 300})
{
    std::string error;
    auto pelmo = loadPelmo(&error);
    if (!pelmo) {
        ADD_FAILURE() << "cannot load the library: " << error;
        return nullptr;
    }
    pelmo->registerHost();
    // The script must be in place before the capture, because the GetText callback answers the
    // capture message from it.
    TestHost::script = script;
    QWidget* window = pelmo->window();
    captureAt(window, at);
    if (!waitUntil([window] { return window->isVisible() && window->windowHandle()->isExposed(); }))
        ADD_FAILURE() << "the window did not show";
    // The extra 50 ms let paints still pending after exposure finish before a test grabs pixels.
    runEvents(50);
    return window;
}

// The icon as the window must show it: its top-left 16 x 15 pixels ANDed onto the ground.
QImage expectedIcon(int bitmap)
{
    // The bitmap number picks the file, so 103 reads 103.xpm from the bitmaps directory.
    const QImage source = QImage(QStringLiteral(PELMO_BITMAPS "/%1.xpm").arg(bitmap)).convertToFormat(QImage::Format_RGB32);
    QImage icon(16, 15, QImage::Format_RGB32);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) icon.setPixel(x, y, (source.pixel(x, y) & Ground) | 0xFF000000u);
    return icon;
}

bool showsIcon(const QImage& window, const QRect& where, int bitmap)
{
    // Every pixel of the 16 x 15 area must match; one differing pixel makes it false.
    return window.copy(where) == expectedIcon(bitmap);
}

// Converted to RGB32 so pixel values and image equality match what expectedIcon builds.
QImage grabbed(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Whether the band of rows [top, top + height) holds text: pixels well darker than the ground,
// right of the frame.
bool hasInk(const QImage& image, int top, int height)
{
    // Rows are clamped to skip the frame's top and bottom rows and the columns start at 2, so the
    // black frame never counts as ink; a band below the image finds nothing and answers false.
    for (int y = std::max(top, 1); y < std::min(top + height, image.height() - 1); ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// QRect::center of (24, 4, 16, 15) is (31, 11), mapped to screen coordinates for movePointer.
QPoint iconCentre(QWidget* window, const QRect& icon) { return window->mapToGlobal(icon.center()); }

std::vector<std::string> probes()
{
    std::vector<std::string> result;
    // Keeps only probes and drops their leading '?' marker, leaving the text's bytes.
    for (const std::string& call : pronounceCalls())
        if (call[0] == '?') result.push_back(call.substr(1));
    return result;
}

}  // namespace

TEST(PelmoPainting, DrawsGroundFrameAndLinesWhereTheyBelong)
{
    runScenario({}, [] {
        // The pinyin is stored as GBK bytes, as FindPYCodeProc appends it.
        const HostScript withPinyin{.text = u"汉字", .matchedLength = 2, .codes = {"3712  ", "30J   "},
                                    .pinyin = platform::fromUtf16(u"hàn zì ", 936)};
        QWidget* window = loadAndShow(withPinyin);
        ASSERT_TRUE(window);
        const int lh = measuresOf(window).lineHeight;
        const QImage image = grabbed(window);
        ASSERT_EQ(image.size(), window->size());

        // The one-pixel frame: every pixel of the top and bottom rows and the left and right
        // columns must be black.
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_EQ(image.pixel(x, 0), Black) << x;
            EXPECT_EQ(image.pixel(x, image.height() - 1), Black) << x;
        }
        for (int y = 0; y < image.height(); ++y) {
            EXPECT_EQ(image.pixel(0, y), Black) << y;
            EXPECT_EQ(image.pixel(image.width() - 1, y), Black) << y;
        }
        // Just inside the frame, and at y = 22 below the icon row, the ground shows.
        EXPECT_EQ(image.pixel(image.width() - 3, 2), Ground);
        EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), Ground);
        EXPECT_EQ(image.pixel(2, 22), Ground);

        // Text, pinyin and two codes on four lines from y = 24, each LineHeight + 2 high.
        for (int line = 0; line < 4; ++line) EXPECT_TRUE(hasInk(image, 24 + line * (lh + 2), lh)) << line;
        // Nothing below the fourth line; the oversized height is clamped inside hasInk.
        EXPECT_FALSE(hasInk(image, 24 + 4 * (lh + 2), image.height()));
    });
}

// The window's colours are its own: black lines on the pale ground, whatever the colour scheme.
TEST(PelmoPainting, TheLinesStayBlackUnderADarkColourScheme)
{
    runScenario({}, [] {
        // A dark palette with white text; the window must ignore it.
        QPalette dark(Qt::white, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(dark);
        QWidget* window = loadAndShow({.text = u"汉字", .matchedLength = 2, .codes = {"3712  "},
                                       .pinyin = platform::fromUtf16(u"hàn zì ", 936)});
        ASSERT_TRUE(window);
        const int lh = measuresOf(window).lineHeight;
        const QImage image = grabbed(window);
        // The inside still shows the window's own ground rather than the palette's dark colour.
        EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), Ground);
        for (int line = 0; line < 3; ++line) EXPECT_TRUE(hasInk(image, 24 + line * (lh + 2), lh)) << line;
    });
}

TEST(PelmoPainting, WithoutPinyinTheFirstCodeTakesThePinyinLine)
{
    runScenario({}, [] {
        QWidget* window = loadAndShow({.text = u"汉", .matchedLength = 1, .codes = {"3712  "}});
        ASSERT_TRUE(window);
        const int lh = measuresOf(window).lineHeight;
        const QImage image = grabbed(window);
        // One text line and one code line, each lh + 2, plus 28 fixed pixels: with lh = 14 the
        // window is 60 high.
        EXPECT_EQ(image.height(), (lh + 2) * 2 + 28);
        EXPECT_TRUE(hasInk(image, 24, lh));
        // The second line starts at 24 + (lh + 2) = lh + 26.
        EXPECT_TRUE(hasInk(image, lh + 26, lh));

        // Without code lines only the text line remains.
        TestHost::script.codes.clear();
        // A fresh capture at another point makes the window lay itself out again from the changed
        // script.
        captureAt(window, {700, 300});
        runEvents(50);
        const QImage bare = grabbed(window);
        EXPECT_EQ(bare.height(), (lh + 2) * 1 + 28);
        EXPECT_TRUE(hasInk(bare, 24, lh));
    });
}

TEST(PelmoPainting, TheSpeakerTellsWhetherTheTextCanBeSpoken)
{
    runScenario({}, [] {
        knowSound(platform::fromUtf16(u"汉字", 936));
        // One character: offered without asking.
        QWidget* window = loadAndShow({.text = u"典", .matchedLength = 1});
        ASSERT_TRUE(window);
        // 103 is the picture shown for a text that can be spoken.
        EXPECT_TRUE(showsIcon(grabbed(window), SpeakerIcon, 103));
        EXPECT_TRUE(probes().empty());

        // A word the sound index lacks, then one it holds: each paint asks.
        TestHost::script = {.text = u"字典", .matchedLength = 2};
        captureAt(window, {700, 300});
        EXPECT_TRUE(showsIcon(grabbed(window), SpeakerIcon, 105));
        TestHost::script = {.text = u"汉字", .matchedLength = 2};
        captureAt(window, {300, 600});
        EXPECT_TRUE(showsIcon(grabbed(window), SpeakerIcon, 103));
        const std::vector<std::string> asked = probes();
        EXPECT_NE(std::find(asked.begin(), asked.end(), platform::fromUtf16(u"字典", 936)), asked.end());
        // The last probe is the word just shown, so the repaint asked again instead of keeping the
        // earlier answer.
        EXPECT_EQ(asked.back(), platform::fromUtf16(u"汉字", 936));
    });
}

// English edition: its user-dictionary library lacks "AddWord", so moving over the icons
// redraws nothing; only a paint for another reason shows the hover form.
TEST(PelmoPainting, WithoutTheUserDictionaryTheHoverFormNeedsAPaint)
{
    runScenario({.edition = 1252}, [] {
        QWidget* window = loadAndShow({.text = u"汉字", .matchedLength = 2});
        ASSERT_TRUE(window);
        // The look-up icon's rectangle in screen coordinates, read from the screen rather than a
        // grab so it shows what was actually drawn.
        const QRect onScreen(window->mapToGlobal(LookupIcon.topLeft()), LookupIcon.size());
        EXPECT_TRUE(showsIcon(screenPixels(onScreen), {0, 0, 16, 15}, 104));

        movePointer(iconCentre(window, LookupIcon));
        // The second move, one pixel on, gives a further motion inside the icon after the pointer
        // arrives.
        movePointer(iconCentre(window, LookupIcon) + QPoint(1, 1));
        // 300 ms gives any redraw time to happen; the icon must still show its plain form 104.
        runEvents(300);
        EXPECT_TRUE(showsIcon(screenPixels(onScreen), {0, 0, 16, 15}, 104));

        // A forced paint picks up the hover state and draws form 106.
        window->repaint();
        runEvents(100);
        EXPECT_TRUE(showsIcon(screenPixels(onScreen), {0, 0, 16, 15}, 106));
    });
}

TEST(PelmoPainting, WithTheUserDictionaryTheIconsFollowThePointer)
{
    runScenario({.edition = 936}, [] {
        QWidget* window = loadAndShow({.text = u"汉字", .matchedLength = 2});
        ASSERT_TRUE(window);
        const QRect onScreen(window->mapToGlobal(LookupIcon.topLeft()), LookupIcon.size());
        movePointer(iconCentre(window, LookupIcon));
        EXPECT_TRUE(waitUntil([&] { return showsIcon(screenPixels(onScreen), {0, 0, 16, 15}, 106); }));
        // A point near the bottom, away from both icons, so the hover form must go back to 104.
        movePointer(window->mapToGlobal(QPoint(60, window->height() - 5)));
        EXPECT_TRUE(waitUntil([&] { return showsIcon(screenPixels(onScreen), {0, 0, 16, 15}, 104); }));
    });
}

TEST(PelmoPainting, TheIconsCarryTheEditionsTooltips)
{
    struct Case {
        const char* name;
        std::optional<uint32_t> edition;
        QString speaker;
        QString lookup;
    };
    const std::vector<Case> cases{
        {"simplified", 936, QStringLiteral("朗读"), QStringLiteral("在字典中查询")},
        {"traditional", 950, QStringLiteral("朗讀"), QStringLiteral("在字典中查詢")},
        {"English", 1252, QStringLiteral("Speach"), QStringLiteral("Look up in dictionary")},
        {"no init.dat", std::nullopt, QStringLiteral("Speach"), QStringLiteral("Look up in dictionary")},
    };
    // Each edition runs in its own child, so the tooltips come from that edition's data alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runScenario({.edition = c.edition}, [&c] {
            QWidget* window = loadAndShow({.text = u"汉字", .matchedLength = 2});
            ASSERT_TRUE(window);
            movePointer(iconCentre(window, SpeakerIcon));
            movePointer(iconCentre(window, SpeakerIcon) + QPoint(1, 0));
            // The 3-second wait leaves room for the tooltip's delay; on failure the message shows
            // the tooltip text that was seen.
            EXPECT_TRUE(waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == c.speaker; }, 3000))
                << QToolTip::text().toStdString();
            movePointer(iconCentre(window, LookupIcon));
            movePointer(iconCentre(window, LookupIcon) + QPoint(1, 0));
            EXPECT_TRUE(waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == c.lookup; }, 3000))
                << QToolTip::text().toStdString();
        });
    }
}

TEST(PelmoPainting, SavesAScreenshotOfTheWindowOverAText)
{
    runScenario({}, [] {
        // A large label behind the window so the screenshot shows the window over text.
        QLabel page(QStringLiteral("在字典中查询汉字：汉字典 Zuvan码"));
        QFont large = page.font();
        large.setPointSize(18);
        page.setFont(large);
        page.setStyleSheet(QStringLiteral("background: white; padding: 12px"));
        page.setGeometry(100, 100, 520, 160);
        page.show();
        ASSERT_TRUE(waitUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }));

        QWidget* window = loadAndShow({.text = u"汉字典", .matchedLength = 2, .codes = {"3712  ", "3040  "},
                                       .pinyin = platform::fromUtf16(u"hàn zì ", 936)},
                                      {330, 150});
        ASSERT_TRUE(window);
        movePointer({330, 150});
        runEvents(100);
        // The 560 x 240 area from (80, 80) covers the label, placed at 100 to 620 by 100 to 260,
        // with a 20-pixel margin.
        const QImage shot = screenPixels(QRect(80, 80, 560, 240));
        const std::string path = testsupport::artefactDir() + "/word-window.png";
        EXPECT_TRUE(shot.save(QString::fromStdString(path)));
        // Shot coordinates are screen coordinates minus 80; one pixel in from the window's corner
        // lies just inside the frame, on the ground.
        EXPECT_EQ(shot.pixel(window->x() - 80 + 1, window->y() - 80 + 1), Ground);
    });
}
