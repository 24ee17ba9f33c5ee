#pragma once
// The modal stop box behind the error box, fitted to the screen whatever the
// length of its text.

#include <QString>

class QFont;
class QWidget;

// What the error box shows of a box text too long for the screen: broken into
// at most maxLines lines no wider than width pixels in the font, at blanks
// where it can and at any character where it cannot, the last line ending in
// an ellipsis when text is left over.
QString ErrorBoxDisplayText(const QString& boxText, const QFont& font, int width, int maxLines);

// Shows a modal box with the caption, the stop icon, one OK button and the
// plain text, owned by `owner`, and returns when the user has closed it. A
// text that does not fit the screen is shown cut (ErrorBoxDisplayText); Ctrl+C
// copies the whole text, which is also what assistive technology reads.
void ExecErrorMessageBox(const QString& caption, QString boxText, QWidget* owner);
