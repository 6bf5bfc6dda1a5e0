/*
 * Builds the about box. The constructor sets the global dlgAbout, loads the designer layout, fixes
 * the window's frame and size, draws the product picture in code and recolours the panel and
 * credits. FormCreate then sets the dialog's own background. The picture button and the OK button
 * both close the dialog through ButtonOKClick.
 */
#include "about.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "widgets/imagebutton.h"

TdlgAbout* dlgAbout = nullptr;

namespace {

// The product picture: the character 字 on a blue tile.
QPixmap productPicture()
{
    QPixmap picture(33, 33);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xbf));
    // The tile spans 0.5 to 32.5, so the whole rounded shape and its antialiased rim fit inside
    // the 33-pixel picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 32, 32), 5, 5);
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 33, 33), Qt::AlignCenter, QStringLiteral("字"));
    return picture;
}

}  // namespace

TdlgAbout::TdlgAbout(QWidget* parent) : QDialog(parent)
{
    // Set first, so the global points at this dialog before any of the set-up below runs.
    dlgAbout = this;
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(345, 244);
    Image1->setPixmap(productPicture());
    // The panel and the credits keep the colour of the system's menu bar.
    QPalette panel = Panel1->palette();
    // Memo1 paints its text area with Base, so copying Window into Base keeps the credits the same
    // colour as the panel.
    panel.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    panel.setColor(QPalette::Base, panel.color(QPalette::Window));
    Panel1->setPalette(panel);
    Memo1->setPalette(panel);
    connect(Image6, &ImageButton::clicked, this, &TdlgAbout::ButtonOKClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TdlgAbout::ButtonOKClick);
    // Called last, so its background for the dialog itself comes after everything setupUi applied.
    FormCreate();
}

void TdlgAbout::FormCreate()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xC0, 0xD7, 0xEE));  // the colour value 0xEED7C0
    setPalette(colours);
    setAutoFillBackground(true);
}

void TdlgAbout::ButtonOKClick() { close(); }
