#pragma once
// PopupMenu1: the tray and main-window menu, built from its item table. Each item is a QAction
// named after the item. An auto item turns its check mark over when picked; an item that is
// not auto keeps its mark for its handler to decide. Checking a radio item unchecks the other
// radio items of its group.
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QString>

#include <functional>

struct PopupMenuItem {
    const char* name;
    const char* caption;  // UTF-8; "-" is a separator line
    int groupIndex;
    bool autoCheck;
    bool radio;
    bool checked;
    bool shown;
};

// The menu's items, in menu order.
extern const PopupMenuItem PopupMenuItems[16];

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    QAction* item(const char* name) const { return items_.value(QString::fromLatin1(name)); }
    // Runs handler when the item is picked, after an auto item's mark has turned over (and
    // with a non-auto item's mark as it was before the pick).
    void onPick(const char* name, std::function<void()> handler);

private:
    QHash<QString, QAction*> items_;
};
