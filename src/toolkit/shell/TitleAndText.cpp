#include "toolkit/shell/TitleAndText.h"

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

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E) text += '.';
    return text;
}
