#pragma once
// A top-level window built from a form definition: a table of its controls.

#include "toolkit/drawing/Font.h"
#include "toolkit/drawing/Image.h"
#include "toolkit/entry/Edit.h"
#include "toolkit/form/Label.h"

#include <QWidget>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TApplication;
using TComponent = TApplication;

enum class ControlKind { Label, Edit, Image };

struct ControlDefinition {
    const char* Name;
    ControlKind Kind;
    int Left;
    int Top;
    int Width;          // entries and images; labels size themselves
    int Height;         // entries and images; labels take their font's line height
    const char* Text;   // caption of a label, text of an entry
    const TFont* Font;  // null: the form's font
    int FixedWidth;     // labels: width held at exactly this (0: the text's width)
    int TabOrder;       // entries: position in the focus order
};

// What a screen reader is told about a control beyond what it shows.
struct AccessibleDefinition {
    const char* Control;
    const char* Name;         // null: none; a label is always named by its caption
    const char* Description;  // null: none
    const char* LabelledBy;   // the label that names the control on screen; null: none
};

struct FormDefinition {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
    TColor Color;
    TFont Font;
    std::span<const ControlDefinition> Controls;
    std::span<const AccessibleDefinition> Accessible = {};
};

// Controls keep their place when the window is resized: there is no layout
// and no scrolling, a larger window shows more background.
class TForm : public QWidget {
    Q_OBJECT
public:
    // Creates every control of the definition, in its order, owned by the window,
    // and describes them; throws Exception when a description names no such control.
    TForm(TComponent* owner, const FormDefinition& definition);

    // The control created from the row with this name; null if absent or of another kind.
    template <class Control>
    Control* FindControl(const std::string& name) const {
        for (const auto& [controlName, widget] : controls_)
            if (controlName == name) return qobject_cast<Control*>(widget);
        return nullptr;
    }

protected:
    // Closing the main window ends the event loop; the window stays on screen
    // until the application's teardown destroys it.
    void closeEvent(QCloseEvent* event) override;
    // From the first show on, the window follows its screen's scale.
    void showEvent(QShowEvent* event) override;

private:
    // True exactly once: for the first control of this window that takes the
    // focus or is clicked while the window is inactive.
    bool TakeFirstFocus();
    QWidget* CreateControl(const ControlDefinition& row, const TFont& formFont);
    void Describe(const AccessibleDefinition& row);
    // FindControl, but a missing control is a fault of the definition: throws Exception.
    template <class Control>
    Control* RequireControl(const std::string& name) const;

    std::vector<std::pair<std::string, QWidget*>> controls_;
    bool focusTaken_ = false;
    bool followsScreenScale_ = false;
};
