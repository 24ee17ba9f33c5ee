/*
 * Builds a window from a definition: the constructor sets title, font, colour and size, then has
 * CreateControl make one child widget per row and links the edits into a keyboard order. Each edit
 * gets a callback into TakeFirstFocus, so all edits of one form share a single flag. Closing the
 * application's main form ends the event loop, while any other form closes like an ordinary
 * widget.
 */
#include "toolkit/Form.h"

#include "toolkit/Application.h"

#include <QCloseEvent>
#include <map>
#include <utility>

TForm::TForm(TComponent*, const FormDefinition& definition) : QWidget(nullptr) {
    setWindowTitle(QString::fromUtf8(definition.Caption));
    setFont(ToQFont(definition.Font));
    QPalette background = palette();
    background.setColor(QPalette::Window, ToQColor(definition.Color));
    setPalette(background);
    setAutoFillBackground(true);
    resize(definition.ClientWidth, definition.ClientHeight);

    // The map sorts the edits by TabOrder, whatever the order of the rows. Of two edits with the
    // same number only the first row enters the chain.
    std::map<int, TEdit*> tabOrder;
    for (const ControlDefinition& row : definition.Controls) {
        QWidget* control = CreateControl(row, definition.Font);
        controls_.emplace_back(row.Name, control);
        if (auto* edit = qobject_cast<TEdit*>(control)) tabOrder.emplace(row.TabOrder, edit);
    }
    // Links neighbours pairwise: edits numbered 0, 2 and 5 give the calls (0, 2) and (2, 5).
    TEdit* previous = nullptr;
    for (const auto& [position, edit] : tabOrder) {
        if (previous) setTabOrder(previous, edit);
        previous = edit;
    }
}

QWidget* TForm::CreateControl(const ControlDefinition& row, const TFont& formFont) {
    const TFont& font = row.Font ? *row.Font : formFont;
    switch (row.Kind) {
    case ControlKind::Label: {
        auto* label = new TLabel(this, font);
        label->move(row.Left, row.Top);
        label->SetFixedTextWidth(row.FixedWidth);
        label->SetCaption(row.Text ? row.Text : "");
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new TEdit(this);
        edit->TakeWindowFirstFocus = [this] { return TakeFirstFocus(); };
        edit->setFont(ToQFont(font));
        edit->setGeometry(row.Left, row.Top, row.Width, row.Height);
        edit->SetText(row.Text ? row.Text : "");
        return edit;
    }
    case ControlKind::Image: {
        auto* image = new TImage(this);
        image->setGeometry(row.Left, row.Top, row.Width, row.Height);
        return image;
    }
    }
    return nullptr;
}

bool TForm::TakeFirstFocus() {
    // exchange returns the old value, so the first caller gets true and every later one false.
    return !std::exchange(focusTaken_, true);
}

// Not quit(): that asks every window to close first, and this one refuses.
void TForm::closeEvent(QCloseEvent* event) {
    if (Application == nullptr || Application->MainForm() != this) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    QCoreApplication::exit(0);
}
