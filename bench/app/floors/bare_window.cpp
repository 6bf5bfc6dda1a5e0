// The toolkit's floor for the program's start: a bare Qt Widgets window of the main window's size
// and title, nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zuvan码电子字典"));
    window.setFixedSize(786, 580);
    window.show();
    return QApplication::exec();
}
