/*
 * Parses an entry's text through a view instead of a string of its own.
 */
#include "ui/EntryNumber.h"

#include "model/NumberText.h"
#include "toolkit/entry/Edit.h"

#include <QByteArray>
#include <string_view>

Extended EntryNumber(const TEdit& entry) {
    // The named array must outlive the view: it owns the bytes TextToNumber reads.
    const QByteArray text = entry.Utf8Text();
    return TextToNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}
