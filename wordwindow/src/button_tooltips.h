#pragma once
// The tooltips of the word window's two icons, in the edition's language, shown although the
// window is never active.
class QWidget;

namespace pelmo {

// Watches the window's tooltip requests over the speaker and the look-up icon; answers the
// tooltip handler, which lives as long as the window, or null without a window.
void* CreateButtonTooltips(QWidget* window);

}  // namespace pelmo
