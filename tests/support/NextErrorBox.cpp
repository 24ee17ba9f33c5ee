/*
 * Polls from a timer until a modal error box is up, shows it to the callback once and clicks OK,
 * so that the code waiting on the box can go on.
 */
#include "support/NextErrorBox.h"

#include "toolkit/shell/ErrorMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

NextErrorBox::NextErrorBox(std::function<void(TErrorMessageBox&)> look, Wait wait)
    : look_(std::move(look)), wait_(wait) {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void NextErrorBox::Poll() {
    auto* box = qobject_cast<TErrorMessageBox*>(QApplication::activeModalWidget());
    if (!box || (wait_ == Wait::UntilActive && QApplication::activeWindow() != box)) return;
    // Stopped before the callback, which may process events; another tick would handle the same
    // box twice.
    timer_.stop();
    seen_ = true;
    look_(*box);
    box->OkButton()->click();
}

bool ShowsStopIcon(const TErrorMessageBox& box) {
    const QPixmap shown = box.IconLabel()->pixmap();
    const QPixmap stop = box.style()
                             ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                             .pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio());
    // Two null images compare equal, so a missing icon has to be ruled out first.
    return !shown.isNull() && shown.toImage() == stop.toImage();
}
