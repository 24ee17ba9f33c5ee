// Reads the program's windows as a screen reader does, through UI
// Automation's COM client (CUIAutomation). One command per run:
//   screen_reader tree HWND     the window and every element below it, one line each:
//                               kind, AutomationId, name and description, between tabs
//   screen_reader cells HWND COLUMN... -- ROW...
//                               the name of the text in each cell of a grid, column after column:
//                               the cell is where the element named COLUMN spans across and the one
//                               named ROW spans down, by their bounding rectangles
// Every run first holds the declarations of UiAutomation.h against the flat
// API: both give the window's element the same name, control type, process
// and rectangle, and the process is the window's.
#include "UiAutomation.h"
#include "core/windows/WideText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ends the process from any depth. std::exit does not unwind the stack, so Owned and Variant
// objects in the callers are not destroyed; the process's end takes their place. Being noreturn,
// it lets callers use a pointer right after their null check.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "screen_reader: %s\n", what.c_str());
    std::exit(1);
}

// FAILED is true only for negative codes, so success codes such as S_FALSE pass. A call can
// therefore succeed and still hand back a null pointer, which callers check for themselves.
void Check(HRESULT result, const char* call) {
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
        Fail(std::string(call) + " failed: " + code);
    }
}

// unique_ptr calls its deleter only for a non-null pointer, so no check is needed here. Owned
// adopts the reference that a COM call has handed out and adds none; wrapping the same pointer
// twice would release it twice.
template <class Interface>
struct Releaser {
    void operator()(Interface* object) const { object->Release(); }
};
template <class Interface>
using Owned = std::unique_ptr<Interface, Releaser<Interface>>;

// Initialised before a call fills it and cleared on scope exit, which frees any string, array or
// interface inside. Copying is forbidden because two copies would free the same content.
struct Variant {
    VARIANT value;
    Variant() { VariantInit(&value); }
    ~Variant() { VariantClear(&value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// The numbers of an array of doubles, as UI Automation gives a rectangle:
// left, top, width, height.
std::vector<double> Doubles(const VARIANT& value) {
    std::vector<double> numbers;
    // Any other type, or a missing array, gives an empty list, which Bounds turns into an empty
    // rectangle.
    if (value.vt != (VT_ARRAY | VT_R8) || !value.parray) return numbers;
    // With these starting values the loop runs zero times if the bounds cannot be fetched.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        double number = 0;
        SafeArrayGetElement(value.parray, &i, &number);
        numbers.push_back(number);
    }
    return numbers;
}

// A property's value as text, whatever its type, so that two answers compare.
std::string Text(const VARIANT& value) {
    switch (value.vt) {
    case VT_EMPTY:
        return "";
    case VT_BSTR:
        return value.bstrVal ? Utf8(value.bstrVal) : "";
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    // UI Automation answers an unsupported property with a marker object. A fixed text stands for
    // it, since a pointer would say nothing to a reader.
    case VT_UNKNOWN:
        return "(not supported)";
    case VT_ARRAY | VT_R8: {
        std::string numbers;
        // std::to_string writes six decimals, so 10 and 20.5 become "10.000000 20.500000". Both
        // APIs' answers go through this same formatting before they are compared.
        for (const double number : Doubles(value)) numbers += (numbers.empty() ? "" : " ") + std::to_string(number);
        return numbers;
    }
    default:
        return "(variant type " + std::to_string(value.vt) + ")";
    }
}

// FALSE means that default values are not ignored: a property the element does not provide comes
// back as its default. The call overwrites the variant without clearing it, so pass a fresh one.
void Get(IUIAutomationElement& element, PROPERTYID property, Variant& value) {
    Check(element.GetCurrentPropertyValueEx(property, FALSE, &value.value),
          ("IUIAutomationElement::GetCurrentPropertyValueEx(" + std::to_string(property) + ")").c_str());
}

std::string Property(IUIAutomationElement& element, PROPERTYID property) {
    Variant value;
    Get(element, property, value);
    return Text(value.value);
}

// A copy of what was read, holding no COM pointer, so it stays usable after the element is
// released. The field order matters, because Read fills it by position.
struct Element {
    int kind = 0;
    std::string automationId;
    std::string name;
    std::string description;
    // Screen edges and not a width and height; all zero when the element gave no rectangle.
    RECT bounds{};
};

RECT Bounds(IUIAutomationElement& element) {
    Variant value;
    Get(element, UIA_BoundingRectanglePropertyId, value);
    const std::vector<double> rect = Doubles(value.value);
    if (rect.size() != 4) return RECT{};
    const auto at = [](double edge) { return static_cast<LONG>(std::lround(edge)); };
    return RECT{at(rect[0]), at(rect[1]), at(rect[0] + rect[2]), at(rect[1] + rect[3])};
}

// Reads the number from the variant directly, because Text would turn it into a string. An answer
// that is not an integer gives 0.
int ControlType(IUIAutomationElement& element) {
    Variant value;
    Get(element, UIA_ControlTypePropertyId, value);
    return value.value.vt == VT_I4 ? value.value.lVal : 0;
}

Element Read(IUIAutomationElement& element) {
    return Element{ControlType(element), Property(element, UIA_AutomationIdPropertyId),
                   Property(element, UIA_NamePropertyId), Property(element, UIA_FullDescriptionPropertyId),
                   Bounds(element)};
}

// Takes ownership of the returned element. Success with a null element is tested separately, since
// Check looks only at the result code.
Owned<IUIAutomationElement> WindowElement(IUIAutomation& automation, HWND window) {
    IUIAutomationElement* element = nullptr;
    Check(automation.ElementFromHandle(window, &element), "IUIAutomation::ElementFromHandle");
    if (!element) Fail("no element for the window");
    return Owned<IUIAutomationElement>(element);
}

// The same element through the flat API must read as through the COM
// interfaces: a method declared in the wrong place would answer otherwise.
void CheckAgainstFlatApi(IUIAutomationElement& element, HWND window) {
    // The library stays loaded until the process ends, so the function pointers looked up below
    // remain valid.
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core) Fail("cannot load uiautomationcore.dll");
    const auto lookUp = [core](const char* name) {
        // Going through void* lets one lambda serve three signatures; each caller casts to the
        // matching type.
        const auto call = reinterpret_cast<void*>(GetProcAddress(core, name));
        if (!call) Fail(std::string("uiautomationcore.dll has no ") + name);
        return call;
    };
    const auto nodeFromHandle = reinterpret_cast<UiaNodeFromHandleCall>(lookUp("UiaNodeFromHandle"));
    const auto getPropertyValue = reinterpret_cast<UiaGetPropertyValueCall>(lookUp("UiaGetPropertyValue"));
    const auto nodeRelease = reinterpret_cast<UiaNodeReleaseCall>(lookUp("UiaNodeRelease"));
    HUIANODE node = nullptr;
    Check(nodeFromHandle(window, &node), "UiaNodeFromHandle");
    const std::pair<PROPERTYID, const char*> properties[] = {
        {UIA_NamePropertyId, "name"},
        {UIA_ControlTypePropertyId, "control type"},
        {UIA_ProcessIdPropertyId, "process"},
        {UIA_BoundingRectanglePropertyId, "rectangle"},
    };
    for (const auto& [property, what] : properties) {
        // Declared inside the loop so that each value is cleared before the next call fills a new
        // one.
        Variant flat;
        Check(getPropertyValue(node, property, &flat.value), "UiaGetPropertyValue");
        const std::string com = Property(element, property);
        if (com != Text(flat.value))
            Fail(std::string("the window's ") + what + " is \"" + com + "\" through COM, \"" + Text(flat.value) +
                 "\" through the flat API");
    }
    // Reached only when all four properties agree; a mismatch has already ended the process.
    nodeRelease(node);
    // Agreement between the two APIs would not show that they describe the right window, so the
    // process is also compared with what the window system reports for the handle.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (Property(element, UIA_ProcessIdPropertyId) != std::to_string(process))
        Fail("the window's element belongs to process " + Property(element, UIA_ProcessIdPropertyId) + ", not " +
             std::to_string(process));
}

// Turns the live tree into plain copies, in the order FindAll gives. Properties are fetched
// element by element, so the window should not change meanwhile.
std::vector<Element> Subtree(IUIAutomation& automation, IUIAutomationElement& window) {
    IUIAutomationCondition* condition = nullptr;
    Check(automation.CreateTrueCondition(&condition), "IUIAutomation::CreateTrueCondition");
    // Owned until the function returns, so the condition outlives the search that uses it.
    const Owned<IUIAutomationCondition> all(condition);
    IUIAutomationElementArray* array = nullptr;
    Check(window.FindAll(kTreeScopeSubtree, all.get(), &array), "IUIAutomationElement::FindAll");
    std::vector<Element> elements;
    // No array at all when nothing matches.
    if (!array) return elements;
    const Owned<IUIAutomationElementArray> found(array);
    int length = 0;
    Check(found->get_Length(&length), "IUIAutomationElementArray::get_Length");
    for (int i = 0; i < length; ++i) {
        IUIAutomationElement* element = nullptr;
        Check(found->GetElement(i, &element), "IUIAutomationElementArray::GetElement");
        // Releases the element at the end of each round, once Read has copied its values.
        const Owned<IUIAutomationElement> owned(element);
        elements.push_back(Read(*owned));
    }
    return elements;
}

constexpr std::pair<int, const char*> kKinds[] = {
    {kButtonControlType, "button"}, {kEditControlType, "edit"},   {kImageControlType, "image"},
    {kTextControlType, "text"},     {kGroupControlType, "group"}, {kWindowControlType, "window"},
    {kPaneControlType, "pane"},
};

// A kind missing from the table is printed as its number, so an unexpected element still appears
// in the tree.
std::string KindName(int kind) {
    for (const auto& [id, name] : kKinds)
        if (id == kind) return name;
    return std::to_string(kind);
}

// One element per line: a tab or line break inside a text is written as \t or \n.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (const char c : text) line += c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string(1, c);
    return line;
}

void Tree(const std::vector<Element>& elements) {
    for (const Element& element : elements)
        std::printf("%s\t%s\t%s\t%s\n", KindName(element.kind).c_str(), OnOneLine(element.automationId).c_str(),
                    OnOneLine(element.name).c_str(), OnOneLine(element.description).c_str());
}

// Goes on after the first match to detect a second one, since a repeated name would make the cell
// depend on tree order. The returned reference points into the vector, which must outlive it and
// stay unchanged; Cells relies on this when it compares addresses.
const Element& Named(const std::vector<Element>& elements, const std::string& name) {
    const Element* named = nullptr;
    for (const Element& element : elements) {
        if (element.name != name) continue;
        if (named) Fail("more than one element is named \"" + name + "\"");
        named = &element;
    }
    if (!named) Fail("no element is named \"" + name + "\"");
    return *named;
}

// Strict comparisons mean that touching edges do not overlap: 10 to 20 and 20 to 30 share no
// column, while 10 to 21 and 20 to 30 do.
bool Across(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right;
}

// The same rule for top and bottom, so a text starting exactly where a row's name ends is not in
// that row.
bool Down(const RECT& a, const RECT& b) {
    return a.top < b.bottom && b.top < a.bottom;
}

void Cells(const std::vector<Element>& elements, const std::vector<std::string>& columns,
           const std::vector<std::string>& rows) {
    // Headers are texts too and can overlap a row or column, so they are collected by address and
    // kept out of the cells. Looking up every name here also makes a missing or repeated one fail
    // before anything is printed.
    std::vector<const Element*> headers;
    for (const auto* names : {&columns, &rows})
        for (const std::string& name : *names) headers.push_back(&Named(elements, name));
    // Columns are the outer loop: columns A and B with rows 1 and 2 print A1, A2, B1, B2.
    for (const std::string& column : columns) {
        const RECT across = Named(elements, column).bounds;
        for (const std::string& row : rows) {
            const RECT down = Named(elements, row).bounds;
            std::vector<const Element*> cell;
            for (const Element& element : elements) {
                const bool header = std::find(headers.begin(), headers.end(), &element) != headers.end();
                if (element.kind == kTextControlType && !header && Across(element.bounds, across) &&
                    Down(element.bounds, down))
                    cell.push_back(&element);
            }
            // Neither an empty cell nor one with several texts has a clear answer, so both end the
            // run. Lines for earlier cells may already be on standard output, so callers must look
            // at the exit status.
            if (cell.size() != 1)
                Fail(std::to_string(cell.size()) + " texts in the cell of \"" + column + "\" and \"" + row + "\"");
            std::printf("%s\n", OnOneLine(cell.front()->name).c_str());
        }
    }
}

// Reads the handle as a decimal number and widens it through an integer of pointer size. Text that
// does not start with a number gives a null handle.
HWND Window(const char* text) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(text, nullptr, 10)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) Fail("usage: screen_reader tree HWND | cells HWND COLUMN... -- ROW...");
    // Rectangles in device pixels, as the program's own at any scale.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The multithreaded apartment needs no message loop, which this program does not have. Must
    // come before the client is created.
    Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "CoInitializeEx");
    IUIAutomation* client = nullptr;
    Check(CoCreateInstance(kClsidCUIAutomation, nullptr, CLSCTX_INPROC_SERVER, kIidIUIAutomation,
                           reinterpret_cast<void**>(&client)),
          "CoCreateInstance(CUIAutomation)");
    // Declared before the window's element, so it is destroyed after it.
    const Owned<IUIAutomation> automation(client);
    const HWND window = Window(argv[2]);
    const Owned<IUIAutomationElement> element = WindowElement(*automation, window);
    // Runs before the command is even looked at, so no output rests on interface declarations that
    // failed the comparison.
    CheckAgainstFlatApi(*element, window);

    const std::string command = argv[1];
    // Read once for either command; from here on only copies are used.
    const std::vector<Element> elements = Subtree(*automation, *element);
    if (command == "tree" && argc == 3) {
        Tree(elements);
    } else if (command == "cells") {
        std::vector<std::string> columns, rows;
        bool inRows = false;
        // The first "--" switches from columns to rows, and a later one is taken as a row name.
        // "cells 123 A B -- 1 2" gives columns A and B and rows 1 and 2.
        for (int i = 3; i < argc; ++i) {
            if (std::string(argv[i]) == "--" && !inRows)
                inRows = true;
            else
                (inRows ? rows : columns).push_back(argv[i]);
        }
        if (columns.empty() || rows.empty()) Fail("cells needs COLUMN... -- ROW...");
        Cells(elements, columns, rows);
    } else {
        Fail("unknown command or arguments");
    }
    return 0;
}
