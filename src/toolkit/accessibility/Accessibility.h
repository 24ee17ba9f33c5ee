#pragma once
// What a screen reader learns about the toolkit's own controls.

#include <string_view>

class QWidget;

// Labels read as static texts named by their whole caption, images as
// graphics, forms as windows; entries as editable texts that read and set
// their whole text, however long.
// Call it after the application object and before the first control exists:
// Qt keeps the interface it made first for an object, also one made before this.
void InstallToolkitAccessibility();

// What the control is or shows, beyond its name; a listening screen reader is told of the change.
void SetAccessibleDescription(QWidget& control, std::string_view description);
