#pragma once
// Keeps a top-level window painting at its screen's device pixel ratio.

class QWidget;

// From now on, whenever the window's screen changes its scale and the window
// goes on painting at the old one, the window's platform window is made
// again, which takes the new scale. Everything the window holds stays: its
// size, place, focus and the contents of its controls. Call once the window
// has its platform window (from its first show on). Only Qt before 6.6 on
// Wayland needs this; elsewhere it does nothing.
void FollowScreenScale(QWidget& window);
