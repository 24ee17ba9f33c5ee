// Drives the real program from outside, as the desktop and a user would:
// starts it with a show request, finds its windows, types, reads the
// clipboard, captures pixels and sends the desktop's messages. One command
// per run; the end-to-end script strings them together.
//   windows_driver launch SHOW|- PROGRAM.exe STATUS prints the process id; its exit status goes to the file STATUS
//   windows_driver windows PID MILLISECONDS [N]     waits for N visible top-level windows, prints "HWND class|caption"
//   windows_driver info HWND                        client size, state, caption, enabled, owner, monitor
//   windows_driver await HWND NAME VALUE MILLISECONDS  waits until info's NAME is VALUE
//   windows_driver keys HWND KEY...                 text:abc, Return, Tab, shift+Tab, ctrl+a, ctrl+c, Escape
//   windows_driver settle HWND OUT.ppm [BEFORE.ppm X Y W H]
//                                                   the client area as a binary PPM once two captures in a
//                                                   row are alike and, with BEFORE, the rectangle differs from it
//   windows_driver clipboard                        the clipboard's text, UTF-8
//   windows_driver set-decimal SYMBOL               the user's decimal symbol, as the Region settings store it
//   windows_driver broadcast settingchange|taskbarcreated
//   windows_driver endsession HWND                  asks (prints the answer), then ends the session
//   windows_driver close HWND
#include "core/windows/WideText.h"

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HWND Window(const char* text) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(text, nullptr, 10)));
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring CaptionOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(window, caption.data(), length + 1)));
    return caption;
}

// Standard handles of the started program's own: under Wine it would
// otherwise hold on to the driver's output, and whoever reads that would
// wait for the program to end.
HANDLE OpenNul() {
    for (const DWORD own : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        SetHandleInformation(GetStdHandle(own), HANDLE_FLAG_INHERIT, 0);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       OPEN_EXISTING, 0, nullptr);
}

bool Start(std::wstring commandLine, WORD show, bool withShow, PROCESS_INFORMATION& process) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE nul = OpenNul();
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    if (withShow) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = show;
    }
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(nul);
    return started;
}

// A process's exit status can be read only while a handle to it lives, and
// the driver ends at once: a keeper (the driver itself) holds one and
// writes the status down when the program ends.
int Launch(const char* show, const char* program, const char* statusFile) {
    const bool withShow = std::strcmp(show, "-") != 0;
    PROCESS_INFORMATION process{};
    if (!Start(L"\"" + Wide(program) + L"\"", static_cast<WORD>(std::atoi(show)), withShow, process)) {
        std::fprintf(stderr, "CreateProcess failed: %lu\n", GetLastError());
        return 1;
    }
    SetHandleInformation(process.hProcess, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    PROCESS_INFORMATION keeper{};
    const std::wstring keep = L"\"" + std::wstring(self) + L"\" keep " +
                              std::to_wstring(reinterpret_cast<std::uintptr_t>(process.hProcess)) + L" \"" +
                              Wide(statusFile) + L"\"";
    if (!Start(keep, 0, false, keeper)) {
        std::fprintf(stderr, "could not start the keeper: %lu\n", GetLastError());
        return 1;
    }
    CloseHandle(keeper.hThread);
    CloseHandle(keeper.hProcess);
    std::printf("%lu\n", process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

int Keep(HANDLE process, const char* statusFile) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    // Written whole under another name first, so that a reader sees all of it or nothing.
    const std::string partial = std::string(statusFile) + ".partial";
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) return 1;
    std::fprintf(out, "%lu\n", status);
    std::fclose(out);
    return MoveFileExA(partial.c_str(), statusFile, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

struct Search {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Qt's own hidden helper windows are not the program's windows.
    if (pid == search.pid && IsWindowVisible(window) && ClassOf(window).rfind(L"Qt", 0) == 0)
        search.found.push_back(window);
    return TRUE;
}

int Windows(DWORD pid, DWORD milliseconds, std::size_t count) {
    Search search{pid, {}};
    const ULONGLONG end = GetTickCount64() + milliseconds;
    do {
        search.found.clear();
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
        if (search.found.size() >= count) break;
        Sleep(100);
    } while (GetTickCount64() < end);
    for (HWND window : search.found)
        std::printf("%llu %s|%s\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)),
                    Utf8(ClassOf(window)).c_str(), Utf8(CaptionOf(window)).c_str());
    return search.found.size() >= count ? 0 : 1;
}

std::string Number(long long value) {
    return std::to_string(value);
}

// What the tests read of a window, as name and value.
std::vector<std::pair<std::string, std::string>> InfoOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const char* state = IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal";
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    return {
        {"client", Number(client.right - client.left) + " " + Number(client.bottom - client.top)},
        {"origin", Number(origin.x) + " " + Number(origin.y)},
        {"state", state},
        {"caption", Utf8(CaptionOf(window))},
        {"enabled", IsWindowEnabled(window) ? "1" : "0"},
        {"foreground", GetForegroundWindow() == window ? "1" : "0"},
        {"owner", Number(static_cast<long long>(reinterpret_cast<std::uintptr_t>(GetWindow(window, GW_OWNER))))},
        {"monitor", Number(static_cast<long long>(reinterpret_cast<std::intptr_t>(monitor)))},
        {"dpi", Number(GetDpiForWindow(window))},
    };
}

int Info(HWND window) {
    for (const auto& [name, value] : InfoOf(window)) std::printf("%s %s\n", name.c_str(), value.c_str());
    return 0;
}

std::string InfoField(HWND window, const std::string& name) {
    for (const auto& [field, value] : InfoOf(window))
        if (field == name) return value;
    return {};
}

int Await(HWND window, const std::string& name, const std::string& value, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    std::string now;
    while ((now = InfoField(window, name)) != value && GetTickCount64() < end) Sleep(50);
    std::printf("%s %s\n", name.c_str(), now.c_str());
    return now == value ? 0 : 1;
}

void Press(std::vector<INPUT>& inputs, WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    inputs.push_back(input);
}

void Character(std::vector<INPUT>& inputs, wchar_t c) {
    for (const bool down : {true, false}) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
        inputs.push_back(input);
    }
}

bool Key(std::vector<INPUT>& inputs, const std::string& written) {
    if (written.rfind("text:", 0) == 0) {
        for (const wchar_t c : Wide(written.c_str() + 5)) Character(inputs, c);
        return true;
    }
    std::string name = written;
    std::vector<WORD> modifiers;
    for (;;) {
        const auto plus = name.find('+');
        if (plus == std::string::npos) break;
        const std::string modifier = name.substr(0, plus);
        if (modifier == "ctrl")
            modifiers.push_back(VK_CONTROL);
        else if (modifier == "shift")
            modifiers.push_back(VK_SHIFT);
        else if (modifier == "alt")
            modifiers.push_back(VK_MENU);
        else
            return false;
        name.erase(0, plus + 1);
    }
    WORD key = 0;
    if (name == "Return")
        key = VK_RETURN;
    else if (name == "Tab")
        key = VK_TAB;
    else if (name == "Escape")
        key = VK_ESCAPE;
    else if (name == "space")
        key = VK_SPACE;
    else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    else
        return false;
    for (WORD modifier : modifiers) Press(inputs, modifier, true);
    Press(inputs, key, true);
    Press(inputs, key, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Press(inputs, *m, false);
    return true;
}

int Keys(HWND window, int count, char** written) {
    SetForegroundWindow(window);
    for (int i = 0; i < 100 && GetForegroundWindow() != window; ++i) Sleep(50);
    for (int i = 0; i < count; ++i) {
        std::vector<INPUT> inputs;
        if (!Key(inputs, written[i])) {
            std::fprintf(stderr, "unknown key %s\n", written[i]);
            return 2;
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        Sleep(80);
    }
    return 0;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool operator==(const Picture&) const = default;
};

Picture Capture(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Picture picture{client.right - client.left, client.bottom - client.top, {}};
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const unsigned char*>(bits);
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    picture.rgb.reserve(3 * count);
    for (std::size_t i = 0; i < count; ++i)
        for (const int channel : {2, 1, 0}) picture.rgb.push_back(pixels[4 * i + static_cast<std::size_t>(channel)]);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

bool Write(const Picture& picture, const char* path) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", picture.width, picture.height);
    std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), out);
    return std::fclose(out) == 0;
}

// A binary PPM as Write writes it.
bool Read(const char* path, Picture& picture) {
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    int depth = 0;
    const bool header = std::fscanf(in, "P6 %d %d %d", &picture.width, &picture.height, &depth) == 3 && depth == 255 &&
                        std::fgetc(in) == '\n';
    picture.rgb.assign(3 * static_cast<std::size_t>(header ? picture.width * picture.height : 0), 0);
    const bool whole = header && std::fread(picture.rgb.data(), 1, picture.rgb.size(), in) == picture.rgb.size();
    std::fclose(in);
    return whole;
}

bool Differs(const Picture& a, const Picture& b, const RECT& area) {
    if (a.width != b.width || a.height != b.height) return true;
    for (long y = area.top; y < area.bottom && y < a.height; ++y)
        for (long x = area.left; x < area.right && x < a.width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const std::size_t at = 3 * (static_cast<std::size_t>(y) * a.width + x) + channel;
                if (a.rgb[at] != b.rgb[at]) return true;
            }
    return false;
}

// Captures until two captures a moment apart are alike (and, with a picture
// from before, the area has changed from it): what a user would look at once
// the program has finished drawing. Gives up after 30 s, writing the last.
int Settle(HWND window, const char* path, const char* beforePath, const RECT& area) {
    Picture before;
    if (beforePath && !Read(beforePath, before)) {
        std::fprintf(stderr, "cannot read %s\n", beforePath);
        return 2;
    }
    const ULONGLONG end = GetTickCount64() + 30000;
    Picture previous = Capture(window);
    for (;;) {
        Sleep(150);
        Picture now = Capture(window);
        const bool settled = now == previous && (!beforePath || Differs(now, before, area));
        if (settled || GetTickCount64() >= end) {
            if (!Write(now, path)) return 2;
            if (!settled) std::fprintf(stderr, "the window did not settle%s\n", beforePath ? " into a change" : "");
            return settled ? 0 : 1;
        }
        previous = std::move(now);
    }
}

int Clipboard() {
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(100);
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring text;
    if (data) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    std::string narrow = Utf8(text);
    std::string unix;
    for (char c : narrow)
        if (c != '\r') unix += c;
    std::fwrite(unix.data(), 1, unix.size(), stdout);
    return data ? 0 : 1;
}

int SetDecimal(const char* symbol) {
    // What the Region settings do: store the user's value, for every program.
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Wide(symbol).c_str()) ? 0 : 1;
}

int Broadcast(const char* what) {
    DWORD_PTR answer = 0;
    if (std::strcmp(what, "settingchange") == 0) {
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                            5000, &answer);
        return 0;
    }
    if (std::strcmp(what, "taskbarcreated") == 0) {
        SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &answer);
        return 0;
    }
    return 2;
}

int EndSession(HWND window) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer)) {
        std::fprintf(stderr, "no answer to WM_QUERYENDSESSION\n");
        return 1;
    }
    std::printf("query %llu\n", static_cast<unsigned long long>(answer));
    std::fflush(stdout);
    // The program ends while it handles this one; no answer comes.
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // Coordinates and captures in device pixels, as the program's own at any
    // scale; Windows gives a program unaware of scales a scaled-down view.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::string command = argv[1];
    if (command == "launch" && argc == 5) return Launch(argv[2], argv[3], argv[4]);
    if (command == "keep" && argc == 4)
        return Keep(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(argv[2], nullptr, 10))),
                    argv[3]);
    if (command == "windows" && (argc == 4 || argc == 5))
        return Windows(std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                       argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 1);
    if (command == "info" && argc == 3) return Info(Window(argv[2]));
    if (command == "await" && argc == 6)
        return Await(Window(argv[2]), argv[3], argv[4], std::strtoul(argv[5], nullptr, 10));
    if (command == "keys" && argc >= 4) return Keys(Window(argv[2]), argc - 3, argv + 3);
    if (command == "settle" && argc == 4) return Settle(Window(argv[2]), argv[3], nullptr, RECT{});
    if (command == "settle" && argc == 9) {
        const int x = std::atoi(argv[5]), y = std::atoi(argv[6]);
        return Settle(Window(argv[2]), argv[3], argv[4], RECT{x, y, x + std::atoi(argv[7]), y + std::atoi(argv[8])});
    }
    if (command == "clipboard" && argc == 2) return Clipboard();
    if (command == "set-decimal" && argc == 3) return SetDecimal(argv[2]);
    if (command == "broadcast" && argc == 3) return Broadcast(argv[2]);
    if (command == "endsession" && argc == 3) return EndSession(Window(argv[2]));
    if (command == "close" && argc == 3) return PostMessageW(Window(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    std::fprintf(stderr, "windows_driver: unknown command or arguments\n");
    return 2;
}
