#pragma once
// A flat toolbar with the two pictures of the toolbar strip; nothing creates one.
class QWidget;

namespace pelmo {

QWidget* CreateIconToolbar(QWidget* parent);

}  // namespace pelmo
