/*
 * Pure string rules without state: one shortens a path to a title, the other decodes a message in
 * a single buffer.
 */
#include "toolkit/shell/TitleAndText.h"

#include <QStringDecoder>

// For example "/opt/MYTool.v2.bin" becomes "MYTool.v2.bin", then "MYTool", then "Mytool".
std::string DeriveTitle(std::string_view executablePath, std::string_view separators) {
    std::string_view name = executablePath.substr(0, 255);
    if (const auto slash = name.find_last_of(separators); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

// Decoded straight into the box's text with its full stop: a message of
// megabytes is not copied once more on the way.
QString ErrorBoxText(std::string_view message) {
    // Unsigned, so that the last byte of a non-ASCII character (0x80 and up) counts as above '.'.
    // A final "!" (0x21) or "." gets no stop.
    const bool fullStop = !message.empty() && static_cast<unsigned char>(message.back()) > 0x2E;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes(message.data(), static_cast<qsizetype>(message.size()));
    QString text(decoder.requiredSpace(bytes.size()) + (fullStop ? 1 : 0), Qt::Uninitialized);
    QChar* end = decoder.appendToBuffer(text.data(), bytes);
    if (fullStop) *end++ = u'.';
    text.truncate(end - text.constData());
    return text;
}
