/*
 * Shows a platform message-box request as a QMessageBox: the icon bits choose the icon, the type
 * bits choose the buttons, and an owner makes the box window-modal, else application-modal. The
 * button that ends exec is turned back into a platform answer id.
 */
#include "qtmessagebox.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace {

QString toQString(const std::u16string& text)
{
    // The length is passed, so the text needs no terminating zero.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon iconOf(uint32_t style)
{
    // Masked so that the type bits never influence the icon; unknown icon bits show none.
    switch (style & platform::MB_ICONMASK) {
    case platform::MB_ICONERROR: return QMessageBox::Critical;
    case platform::MB_ICONQUESTION: return QMessageBox::Question;
    case platform::MB_ICONWARNING: return QMessageBox::Warning;
    case platform::MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int showQtMessageBox(const platform::MessageBoxRequest& request)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Every type other than OK/Cancel and Yes/No gets a lone OK button.
    switch (request.style & platform::MB_TYPEMASK) {
    case platform::MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case platform::MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: break;
    }
    QMessageBox box(iconOf(request.style), toQString(request.caption), toQString(request.text), buttons,
                    static_cast<QWidget*>(request.owner));
    // With an owner only that window is blocked; without one, every window of the application.
    box.setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);
    switch (box.exec()) {
    case QMessageBox::Cancel: return platform::IDCANCEL;
    case QMessageBox::Yes: return platform::IDYES;
    case QMessageBox::No: return platform::IDNO;
    default:
        // A box with OK alone answers OK however it was closed; Yes/No closed otherwise is No.
        return (request.style & platform::MB_TYPEMASK) == platform::MB_YESNO ? platform::IDNO
               : (request.style & platform::MB_TYPEMASK) == platform::MB_OKCANCEL ? platform::IDCANCEL
                                                                                  : platform::IDOK;
    }
}
