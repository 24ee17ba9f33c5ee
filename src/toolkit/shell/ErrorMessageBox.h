#pragma once
// The modal stop box behind the error box, fitted to the screen whatever the
// length of its text.

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

// What the error box shows of a box text too long for the screen: broken into
// at most maxLines lines no wider than width pixels in the font, at blanks
// where it can and at any character where it cannot, the last line ending in
// an ellipsis when text is left over.
QString ErrorBoxDisplayText(const QString& boxText, const QFont& font, int width, int maxLines);

// A dialog with the caption, the style's stop icon, the plain text and one OK
// button, laid out as a message box: icon at the top left, the text beside
// it, the button below. Its size is computed here from the text: one line
// while it is no wider than half the screen (at most 500 pixels), wrapped at
// blanks beyond that; a text that does not fit the screen so is shown broken
// and cut (ErrorBoxDisplayText). Ctrl+C copies the whole text, which is also
// what assistive technology reads (on Windows between the caption and the
// button, as the system's boxes copy); it is announced as an alert.
class TErrorMessageBox : public QDialog {
    Q_OBJECT

public:
    TErrorMessageBox(const QString& caption, QString boxText, QWidget* owner);

    const QString& Text() const { return boxText_; }
    QLabel* TextLabel() const { return label_; }
    QLabel* IconLabel() const { return icon_; }
    QPushButton* OkButton() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyBoxText() const;
    QRect Area() const;
    QSize Room() const;
    bool MightFit() const;
    QSize SizeForText();
    void ShowDisplayText();

    QString boxText_;
    QLabel* icon_;
    QLabel* label_;
    QDialogButtonBox* buttons_;
};

// Shows the box, owned by `owner`, and returns when the user has closed it.
void ExecErrorMessageBox(const QString& caption, QString boxText, QWidget* owner);
