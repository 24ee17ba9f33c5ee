/*
 * Builds a window from its definition and handles its closing, first focus and first show. The
 * constructor sets the window's look, then creates the controls row by row and records each under
 * its name. Descriptions are applied afterwards through those names, and the entries are chained
 * in focus order last. Later, the entries call back into the form to learn whether theirs is the
 * window's first focus.
 */
#include "toolkit/form/Form.h"

#include "core/Exceptions.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/WindowScale.h"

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

    // Sorts the entries by TabOrder, whatever the order of their rows. A number already in the map
    // keeps its first entry, so the numbers must be distinct for every entry to be chained.
    std::map<int, TEdit*> tabOrder;
    for (const ControlDefinition& row : definition.Controls) {
        QWidget* control = CreateControl(row, definition.Font);
        // Windows' UI Automation gives a control its object name as its
        // AutomationId ("Edit1"), by which test tools and screen-reader scripts
        // address it; with the window unnamed the id is the name alone.
        control->setObjectName(QString::fromUtf8(row.Name));
        controls_.emplace_back(row.Name, control);
        if (auto* edit = qobject_cast<TEdit*>(control)) tabOrder.emplace(row.TabOrder, edit);
    }
    // Runs after the loop because a description may name a label whose row comes after the control
    // it labels.
    for (const AccessibleDefinition& row : definition.Accessible) Describe(row);
    TEdit* previous = nullptr;
    for (const auto& [position, edit] : tabOrder) {
        // Each call links one neighbouring pair: entries A, B, C with tab orders 2, 0, 1 give B to
        // C, then C to A.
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
        // All entries of the window ask the same form, so they share the one flag behind
        // TakeFirstFocus.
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

// A control of the wrong kind fails like a missing one: a LabelledBy that names an entry throws
// too.
template <class Control>
Control* TForm::RequireControl(const std::string& name) const {
    if (auto* control = FindControl<Control>(name)) return control;
    throw Exception("Steuerelement nicht gefunden: " + name);
}

// Qt reads the entry's label from the label's buddy, and the name and
// description from the widget.
void TForm::Describe(const AccessibleDefinition& row) {
    QWidget* control = RequireControl<QWidget>(row.Control);
    if (row.Name) control->setAccessibleName(QString::fromUtf8(row.Name));
    if (row.Description) control->setAccessibleDescription(QString::fromUtf8(row.Description));
    if (row.LabelledBy) RequireControl<TLabel>(row.LabelledBy)->setBuddy(control);
}

bool TForm::TakeFirstFocus() {
    // exchange returns the old value: false on the first call, which gives true, and true from
    // then on.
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

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is set before the call, so showing the window again after hiding it does not start
    // the following twice.
    if (!std::exchange(followsScreenScale_, true)) FollowScreenScale(*this);
}
