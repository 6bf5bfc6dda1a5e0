/*
 * Builds the menu from the item table in order, one QAction per entry, separators included, each
 * named after its entry and kept in a hash for item. Radio entries sharing a group index go into
 * one exclusive QActionGroup owned by the menu. onPick finds the entry behind an action and, for
 * items that are not auto, turns the mark back after Qt's toggle, so the handler sees the mark as
 * before the pick.
 */
#include "popupmenu.h"

#include <QActionGroup>
#include <QMap>

// Hidden entries are still built and reachable by name through item.
const PopupMenuItem PopupMenuItems[16] = {
    // name, caption, group index, auto, radio, checked at start, shown
    {"SH", "显示", 1, false, false, true, true},
    {"N3", "-", 1, false, false, false, true},
    {"PY", "显示汉语拼音", 4, true, false, true, true},
    {"N4", "-", 4, false, false, false, false},
    {"Tradional1", "Traditional Chinese", 6, true, true, true, false},
    {"Simplified1", "Simplified Chinese", 6, true, true, false, false},
    {"N1", "-", 6, false, false, false, true},
    {"PMQC", "屏幕取词", 7, true, true, true, true},
    {"PMQZ", "屏幕取字", 7, true, true, false, true},
    {"TQZC", "停取字词", 7, true, true, false, true},
    {"N2", "-", 7, false, false, false, true},
    {"SBQC", "鼠标取词", 8, true, true, true, true},
    {"SBQCShift1", "Shift + 鼠标取词", 8, true, true, false, true},
    {"SBQCCtrl1", "Ctrl + 鼠标取词", 8, true, true, false, true},
    {"opt1", "-", 8, false, false, false, true},
    {"TCXT", "退出", 9, false, false, false, true},
};

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupMenu1"));
    // Keyed by group index: PMQC, PMQZ and TQZC share 7, the three mouse items share 8.
    QMap<int, QActionGroup*> radioGroups;
    for (const PopupMenuItem& entry : PopupMenuItems) {
        const QString caption = QString::fromUtf8(entry.caption);
        // Separators get names too and enter items_, so item("N3") finds one.
        QAction* action = caption == QLatin1String("-") ? addSeparator() : addAction(caption);
        action->setObjectName(QString::fromLatin1(entry.name));
        // A mark that shows needs a checkable action; only auto and radio items are picked
        // with their mark turned over (onPick undoes it for the others).
        action->setCheckable(entry.checked || entry.autoCheck || entry.radio);
        action->setChecked(entry.checked);
        action->setVisible(entry.shown);
        if (entry.radio) {
            // A reference into the map, so a group made here is stored for the group's next radio
            // item.
            QActionGroup*& group = radioGroups[entry.groupIndex];
            if (!group) {
                group = new QActionGroup(this);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
            }
            group->addAction(action);
        }
        // A repeated name would replace the earlier action in the hash.
        items_.insert(action->objectName(), action);
    }
}

void PopupMenu::onPick(const char* name, std::function<void()> handler)
{
    QAction* action = item(name);
    if (!action) return;
    const PopupMenuItem* entry = nullptr;
    for (const PopupMenuItem& candidate : PopupMenuItems)
        if (action->objectName() == QLatin1String(candidate.name)) entry = &candidate;
    const bool autoCheck = entry && entry->autoCheck;
    // triggered passes the mark after Qt turned it over. Example: SH starts checked and is not
    // auto; a pick turns it to false, the lambda sets it back to true, then the handler runs.
    connect(action, &QAction::triggered, this, [action, autoCheck, handler = std::move(handler)](bool checked) {
        // Items that cannot be checked, such as TCXT, are left alone.
        if (!autoCheck && action->isCheckable()) action->setChecked(!checked);
        handler();
    });
}
