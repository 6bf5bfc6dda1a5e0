/*
 * Installs an event filter on the window that answers its tooltip events itself. It shows the
 * edition's text for the icon under the pointer and hides any tooltip elsewhere. The filter is
 * parented to the window, so it is deleted with it.
 */
#include "button_tooltips.h"

#include <array>

#include <QHelpEvent>
#include <QObject>
#include <QToolTip>
#include <QWidget>

#include "edition.h"
#include "window_class.h"

namespace pelmo {

namespace {

class ButtonTooltips : public QObject {
public:
    ButtonTooltips(QWidget* window, const std::array<const char16_t*, 2>& szTips) : QObject(window), window_(window)
    {
        for (int k = 0; k < 2; ++k) {
            // Icon k spans x from 20k+4 to 20k+20 and y from 4 to 20, with the far edges outside:
            // the speaker covers 4 to 20 and the look-up icon 24 to 40.
            tools_[k].rect = {20 * k + 4, 4, 20 * k + 20, 20};
            tools_[k].text = QString::fromUtf16(szTips[k]);
        }
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const Tool& tool : tools_) {
            if (tool.rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), tool.text, window_, tool.rect.toQRect());
                return true;
            }
        }
        QToolTip::hideText();
        // Consumes every tooltip event, so no other tooltip appears outside the icons.
        return true;
    }

private:
    struct Tool {
        Rect rect;
        QString text;
    };
    QWidget* window_;
    std::array<Tool, 2> tools_;
};

}  // namespace

void* CreateButtonTooltips(QWidget* window)
{
    if (!window) return nullptr;
    return new ButtonTooltips(window, editionChoices(GetInitCodePage()).szTips);
}

}  // namespace pelmo
