/*
 * Connects the toolkit's widget classes to Qt's accessibility by a factory that picks an interface
 * from the class name. Labels and entries get interfaces of their own, while images, error boxes
 * and forms get Qt's plain widget interface with a fitting role.
 */
#include "toolkit/accessibility/Accessibility.h"

#include "toolkit/accessibility/EditAccessible.h"
#include "toolkit/accessibility/LabelAccessible.h"
#include "toolkit/drawing/Image.h"
#include "toolkit/entry/Edit.h"
#include "toolkit/form/Form.h"
#include "toolkit/form/Label.h"
#include "toolkit/shell/ErrorMessageBox.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Qt asks once for each class up an object's hierarchy, most derived first:
// a TForm1 arrives here as "TForm1", then as "TForm".
QAccessibleInterface* ToolkitAccessibleFactory(const QString& className, QObject* object) {
    // The names come from the meta objects, so a renamed class still matches. The name passed in
    // is that of the object's class or one of its bases, which is what the static_cast relies on.
    if (className == QLatin1String(TLabel::staticMetaObject.className()))
        return new LabelAccessible(static_cast<TLabel*>(object));
    if (className == QLatin1String(TEdit::staticMetaObject.className()))
        return new EditAccessible(static_cast<TEdit*>(object));
    if (className == QLatin1String(TImage::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<TImage*>(object), QAccessible::Graphic);
    if (className == QLatin1String(TErrorMessageBox::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<TErrorMessageBox*>(object), QAccessible::AlertMessage);
    if (className == QLatin1String(TForm::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<TForm*>(object), QAccessible::Window);
    // Null means "not ours": Qt goes on with the next base class and its own factories.
    return nullptr;
}

}  // namespace

void InstallToolkitAccessibility() {
    QAccessible::installFactory(ToolkitAccessibleFactory);
}

void SetAccessibleDescription(QWidget& control, std::string_view description) {
    // A string_view need not end in a zero byte, so its length is passed along.
    control.setAccessibleDescription(QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size())));
}
