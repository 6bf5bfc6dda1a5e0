#pragma once
// A list box whose click event comes as a user chooses an entry: a left click on an entry, or
// a key that moves the selection. Selecting an entry from the program raises no click.
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr) : QListWidget(parent) {}

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QListWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) emit clicked();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && currentRow() >= 0) emit clicked();
    }
};
