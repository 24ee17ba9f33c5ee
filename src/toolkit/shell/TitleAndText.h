#pragma once
// The two texts the shell derives by fixed rules: the title from the
// executable's path and the error box's text from a failure's message.

#include <QString>

#include <string>
#include <string_view>

// The title of an executable: base name (after the last of `separators`)
// before its first full stop, first character kept, the rest lower case;
// from at most 255 characters of the path.
std::string DeriveTitle(std::string_view executablePath, std::string_view separators = "/");

// The text the error box shows: the message (UTF-8), with a full stop
// appended when it is not empty and its last byte is above '.'.
QString ErrorBoxText(std::string_view message);
