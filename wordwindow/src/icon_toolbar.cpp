/*
 * Builds a toolbar whose two 16x15 icons are cut side by side from the toolbar strip bitmap.
 */
#include "icon_toolbar.h"

#include <QPixmap>
#include <QToolBar>

#include "bitmaps.h"

namespace pelmo {

namespace {

constexpr int IconToolbarId = 1024;

}  // namespace

QWidget* CreateIconToolbar(QWidget* parent)
{
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QString::number(IconToolbarId));
    toolbar->setIconSize({16, 15});
    const QPixmap strip = QPixmap::fromImage(loadBitmap(ToolbarStripBitmap));
    // Icon k is taken from columns 16k to 16k+15 of the strip; the actions carry no text.
    for (int k = 0; k < 2; ++k) toolbar->addAction(QIcon(strip.copy(16 * k, 0, 16, 15)), QString())->setEnabled(true);
    toolbar->show();
    return toolbar;
}

}  // namespace pelmo
