/*
 * Builds a form's components from a text description. The text is split into numbered lines and
 * parsed into a tree of StoredObjects, which TreeReader then carries out against a registry of
 * classes: it creates, names, binds and places each child and calls the writer found for each
 * property along the class chain. References to other components and tab orders are only noted in
 * the ReadContext and applied once the whole tree exists. Problems in the description are raised
 * as EReadError. Classes beyond the platform's own must be registered before the ReadComponent
 * call that meets them.
 */
#include "platform/FormReader.h"

#include "platform/ComCtrls.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>

namespace quoril {

namespace {

// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxDepth = 64;
// A class chain longer than this is a registration loop.
constexpr int kMaxClassChain = 64;

UnicodeString Quoted(std::string_view text) { return u"'" + FromUtf8(text) + u"'"; }

// Marked noreturn so that functions returning a value, such as Scanner::Value, may end in a
// failure without a return statement.
[[noreturn]] void FailAt(int line, const UnicodeString& message) {
    throw EReadError(u"Line " + FromUtf8(std::to_string(line)) + u": " + message);
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// Plain ASCII ranges keep the result independent of the locale, and the bytes of non-ASCII UTF-8
// characters do not count as identifier characters.
bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// A carriage return counts as blank, so lines ending in CR LF lose the CR here and "end" still
// compares equal.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// text is a view into the description, so the description has to stay alive for as long as its
// lines are in use.
struct Line {
    // Counted from 1 with blank lines included, so that it matches what a text editor shows.
    int number;
    std::string_view text;  // trimmed, never empty
};

// Drops blank lines but keeps the numbering: "a", an empty line and "b" give {1, "a"} and {3,
// "b"}.
std::vector<Line> NonBlankLines(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a final newline end is npos, and substr then takes all the remaining text as the
        // last line.
        const std::string_view raw = text.substr(0, end);
        ++number;
        if (std::string_view trimmed = Trim(raw); !trimmed.empty()) lines.push_back({number, trimmed});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A cursor over one line's text.
class Scanner {
public:
    explicit Scanner(const Line& line) : line_(line.number), rest_(line.text) {}

    bool AtEnd() const { return rest_.empty(); }
    // '\0' stands for the end of the line. It matches none of the character tests below, so their
    // loops stop there without a separate length check.
    char Peek() const { return rest_.empty() ? '\0' : rest_.front(); }
    void SkipBlanks() {
        while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    }
    // Looks at the very next character and skips no blanks. String relies on this to tell a
    // doubled quote from two separate strings, and Property to keep the parts of a dotted name
    // together.
    bool Take(char c) {
        if (Peek() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }
    void Expect(char c, const char* what) {
        SkipBlanks();
        if (!Take(c)) Fail(u"expected " + FromUtf8(what) + Found());
    }
    std::string Identifier(const char* what) {
        SkipBlanks();
        if (!IsIdentifierStart(Peek())) Fail(u"expected " + FromUtf8(what) + Found());
        // The first character has already been checked, so counting starts at 1; digits are
        // allowed from here on.
        size_t n = 1;
        while (n < rest_.size() && IsIdentifierChar(rest_[n])) ++n;
        std::string result(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return result;
    }
    void ExpectEnd() {
        SkipBlanks();
        if (!AtEnd()) Fail(u"unexpected text " + Quoted(rest_));
    }
    StoredValue Value();

    [[noreturn]] void Fail(const UnicodeString& message) const { FailAt(line_, message); }

private:
    UnicodeString Found() const { return AtEnd() ? u", found the end of the line" : u", found " + Quoted(rest_); }
    StoredValue String();
    StoredValue Integer();
    StoredValue Set();

    int line_;
    std::string_view rest_;
};

// The first character decides the kind. A bare word is kept as an identifier without judging it,
// since only the property's writer knows whether True, clRed or a component name is wanted.
StoredValue Scanner::Value() {
    SkipBlanks();
    const char c = Peek();
    if (c == '\'') return String();
    if (c == '[') return Set();
    if (c == '$' || c == '-' || (c >= '0' && c <= '9')) return Integer();
    if (IsIdentifierStart(c)) {
        StoredValue value;
        value.kind = StoredValue::Kind::Identifier;
        value.identifier = Identifier("a value");
        return value;
    }
    Fail(u"expected a value" + Found());
}

StoredValue Scanner::String() {
    Take('\'');
    // Bytes are gathered first and converted once at the end. For 'it''s' the first pass appends
    // it, sees a second quote and adds one quote; the next pass appends s and stops, giving it's.
    std::string utf8;
    for (;;) {
        const size_t quote = rest_.find('\'');
        // The scanner holds a single line, so a string cannot run on into the next one.
        if (quote == std::string_view::npos) Fail(u"the string has no closing quote");
        utf8.append(rest_.substr(0, quote));
        rest_.remove_prefix(quote + 1);
        if (!Take('\'')) break;  // a doubled quote stands for one
        utf8.push_back('\'');
    }
    StoredValue value;
    value.kind = StoredValue::Kind::String;
    value.text = FromUtf8(utf8);
    return value;
}

// Reads a 32-bit number, hexadecimal after '$' and otherwise decimal with an optional '-'. Neither
// form is allowed to wrap silently: too many digits or too large a value is an error.
StoredValue Scanner::Integer() {
    StoredValue value;
    value.kind = StoredValue::Kind::Integer;
    if (Take('$')) {
        uint32_t bits = 0;
        int digits = 0;
        // The cast matters because isxdigit is undefined for negative values, which a plain char
        // may hold for non-ASCII bytes.
        for (char c = Peek(); std::isxdigit(static_cast<unsigned char>(c)); c = Peek()) {
            if (++digits > 8) Fail(u"a hexadecimal number has at most 8 digits");
            // Setting bit 0x20 turns an upper-case letter into lower case, so 'B' and 'b' both
            // give 'b' - 'a' + 10 = 11.
            const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            bits = bits << 4 | static_cast<uint32_t>(digit);
            rest_.remove_prefix(1);
        }
        if (digits == 0) Fail(u"expected hexadecimal digits after '$'");
        // All 32 bits are taken as a signed pattern: $FF gives 255, while $FFFFFFFF gives -1.
        value.integer = static_cast<int32_t>(bits);
        return value;
    }
    const bool negative = Take('-');
    int64_t magnitude = 0;
    int digits = 0;
    // One more than the largest int32_t, because -2147483648 is valid. The positive case is ruled
    // out after the loop, when the sign and the whole magnitude are known.
    constexpr int64_t kLimit = int64_t{1} << 31;
    for (char c = Peek(); c >= '0' && c <= '9'; c = Peek()) {
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so magnitude is at most 2^31 before the next multiplication
        // and the 64-bit value cannot overflow.
        if (magnitude > kLimit) Fail(u"the number does not fit in 32 bits");
        ++digits;
        rest_.remove_prefix(1);
    }
    // Reachable only after a '-', since Value calls this for a digit, '$' or '-'.
    if (digits == 0) Fail(u"expected digits after '-'");
    if (!negative && magnitude == kLimit) Fail(u"the number does not fit in 32 bits");
    // Refuses a number that runs straight into a word, such as 12abc.
    if (IsIdentifierChar(Peek())) Fail(u"unexpected text " + Quoted(rest_));
    value.integer = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return value;
}

// Accepts [] as the empty set. After a comma another member is required, so [akLeft,] fails at the
// closing bracket. Names are kept in the order written and get their meaning later, in ReadSet.
StoredValue Scanner::Set() {
    Take('[');
    StoredValue value;
    value.kind = StoredValue::Kind::Set;
    SkipBlanks();
    if (Take(']')) return value;
    for (;;) {
        value.members.push_back(Identifier("a set member"));
        SkipBlanks();
        if (Take(']')) return value;
        Expect(',', "',' or ']'");
    }
}

// The keyword must be the whole text or be followed by a blank, so "object Panel: TPanel" matches
// while a property line starting with "objectCount" does not.
bool IsKeyword(std::string_view text, std::string_view keyword) {
    return text.substr(0, keyword.size()) == keyword &&
           (text.size() == keyword.size() || IsBlank(text[keyword.size()]));
}

// A recursive descent over whole lines. next_ is shared by all levels of the recursion, so when a
// nested Object returns, it already points past that object's "end".
class DescriptionParser {
public:
    explicit DescriptionParser(std::string_view text) : lines_(NonBlankLines(text)) {}

    StoredObject Parse() {
        if (lines_.empty()) throw EReadError(u"The description is empty");
        StoredObject root = Object(0);
        // A description has exactly one root; a second object or a surplus "end" is reported here.
        if (next_ < lines_.size()) FailAt(lines_[next_].number, u"text after the end of the root object");
        return root;
    }

private:
    // Needs next_ to be on an existing line; Parse and the loop below check that before calling.
    // References into lines_ stay valid during the recursion because the vector does not change
    // after construction.
    StoredObject Object(int depth) {
        const Line& header = lines_[next_++];
        // Can fail only for the root, since nested calls are made after the same test has passed.
        if (!IsKeyword(header.text, "object"))
            FailAt(header.number, u"expected 'object Name: TClass', found " + Quoted(header.text));
        // The root has depth 0, so 64 levels (depths 0 to 63) are accepted and the next one is
        // refused before it can use more stack.
        if (depth >= kMaxDepth) FailAt(header.number, u"objects are nested too deeply");
        StoredObject object;
        object.line = header.number;
        Scanner scanner(header);
        scanner.Identifier("'object'");
        object.name = scanner.Identifier("a component name");
        scanner.Expect(':', "':' after the component name");
        object.className = scanner.Identifier("a class name");
        scanner.ExpectEnd();

        for (;;) {
            // The error names the line of the object's header, as the end of the text would not
            // tell which object was left open.
            if (next_ >= lines_.size())
                FailAt(header.number, u"object " + FromUtf8(object.name) + u" has no 'end'");
            const Line& line = lines_[next_];
            if (line.text == "end") {
                ++next_;
                return object;
            }
            if (IsKeyword(line.text, "object"))
                object.children.push_back(Object(depth + 1));
            else
                object.properties.push_back(Property(lines_[next_++]));
        }
    }

    // Joins a dotted name into one key, so "Font.Name = 'Arial'" is looked up as "Font.Name". A
    // blank before the dot ends the name, and the check for '=' then fails.
    static StoredProperty Property(const Line& line) {
        Scanner scanner(line);
        StoredProperty property;
        property.line = line.number;
        property.name = scanner.Identifier("a property name, 'object' or 'end'");
        while (scanner.Take('.')) {
            property.name += '.';
            property.name += scanner.Identifier("a property name after '.'");
        }
        scanner.Expect('=', "'=' after the property name");
        property.value = scanner.Value();
        scanner.ExpectEnd();
        return property;
    }

    std::vector<Line> lines_;
    size_t next_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The class registry

struct ClassInfo {
    // Empty at the top of a chain, which is where ForClassChain stops.
    std::string base;
    // May be empty: such a class can serve as a base or as the root's class, but ReadChild refuses
    // to create it.
    ComponentFactory factory;
    // Keyed by the full property name, dots included, and holding only what was registered for
    // this class itself.
    std::map<std::string, PropertyWriter> writers;
    // When empty, the binder of the nearest base that has one is used, and failing that
    // BindToEnclosingWindow.
    ParentBinder binder;
    /// The inherited properties the class publishes; empty when it publishes all of them.
    std::vector<std::string> republished;

    bool Republishes(const std::string& property) const {
        if (republished.empty()) return true;
        // Only the part before the first dot counts, so listing "Font" also lets "Font.Name" and
        // "Font.Size" through. Without a dot, find gives npos and the whole name is compared.
        const std::string_view head = std::string_view(property).substr(0, property.find('.'));
        return std::find(republished.begin(), republished.end(), head) != republished.end();
    }
};

// The map is a local static so that it is built on first use, even by a registration that runs
// during static initialisation. Map entries do not move, so pointers from FindClass survive later
// registrations.
std::map<std::string, ClassInfo>& Classes() {
    static std::map<std::string, ClassInfo> classes;
    return classes;
}

const ClassInfo* FindClass(const std::string& name) {
    const auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : &found->second;
}

// Walks from a class up through its bases; visit returns true to stop.
template <class Visit>
void ForClassChain(const std::string& className, Visit visit) {
    const std::string* name = &className;
    // Ends at an empty base or an unknown class. The step limit turns a class registered as its
    // own ancestor into a failed lookup instead of an endless loop.
    for (int step = 0; step < kMaxClassChain && !name->empty(); ++step) {
        const ClassInfo* info = FindClass(*name);
        if (!info || visit(*info)) return;
        name = &info->base;
    }
}

// The nearest class wins, so a derived class can replace a base's writer. A class's own writers
// are tried before its republished list, which therefore limits only what comes from its bases.
// Returns null when nothing is found or the property is hidden.
const PropertyWriter* FindWriter(const std::string& className, const std::string& property) {
    const PropertyWriter* writer = nullptr;
    ForClassChain(className, [&](const ClassInfo& info) {
        const auto found = info.writers.find(property);
        if (found != info.writers.end()) writer = &found->second;
        // A class that does not republish the property hides its bases' writer of it.
        return writer != nullptr || !info.Republishes(property);
    });
    return writer;
}

// The default way to place a component: a control takes the enclosing object as its parent window,
// and anything that is not a control is left as it is.
void BindToEnclosingWindow(TComponent& child, TComponent& enclosing) {
    auto* control = dynamic_cast<TControl*>(&child);
    if (!control) return;  // a plain component has no parent, only its owner
    auto* window = dynamic_cast<TWinControl*>(&enclosing);
    if (!window) throw EReadError(u"a control must lie inside a windowed control");
    control->SetParent(window);
}

// Searches from the class upwards, so a class derived from TTabSheet is placed by the binder of
// TTabSheet unless it registers its own.
ParentBinder FindBinder(const std::string& className) {
    ParentBinder binder;
    ForClassChain(className, [&](const ClassInfo& info) {
        if (info.binder) binder = info.binder;
        return static_cast<bool>(binder);
    });
    return binder ? binder : ParentBinder(BindToEnclosingWindow);
}

// Runs one step of reading; whatever it raises becomes an EReadError naming the line and subject.
template <class Step>
void AtLine(int line, const UnicodeString& subject, Step step) {
    try {
        step();
    } catch (const EReadError& e) {
        FailAt(line, subject + u": " + e.Message());
    } catch (const Exception& e) {
        FailAt(line, subject + u": " + e.Message());
    } catch (const std::exception& e) {
        FailAt(line, subject + u": " + FromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

class TreeReader {
public:
    TreeReader(TComponent& root, const FormBindings& bindings) : root_(root), bindings_(bindings), context_(bindings) {}

    // Carries out the parsed tree on an existing root. The order matters: all components come
    // first, then the references between them, then the check of the form's fields, and the Loaded
    // calls last, when every component can rely on the others. A failure stops the read and leaves
    // the work done so far in place.
    void Read(const StoredObject& tree) {
        if (tree.className != root_.ClassName())
            FailAt(tree.line, u"the description is of a " + FromUtf8(tree.className) + u", not of a " +
                                  FromUtf8(root_.ClassName()));
        // The root already exists, so its class must be known but needs no factory.
        if (!FindClass(tree.className)) FailAt(tree.line, u"unknown class " + Quoted(tree.className));
        root_.SetLoading(true);
        Name(root_, tree);
        WriteProperties(root_, tree);
        for (const StoredObject& child : tree.children) ReadChild(child, root_);

        // Waits until the children are read because a property may name a component that stands
        // further down in the text.
        context_.FinishReferences();
        // The opposite check to BindField: a component may lack a field, but a field without a
        // component is an error here, before the form's code can use it unset.
        for (const std::string& field : bindings_.FieldNames())
            if (!context_.FindComponent(field))
                throw EReadError(u"The description has no component " + Quoted(field) + u" for the form's field");

        root_.Loaded();
        // The root has been told first; the others follow in creation order, which puts an
        // enclosing object before those it holds.
        for (TComponent* component : created_) component->Loaded();
    }

private:
    // Handles a component completely before its children, so an enclosing object has its place and
    // its properties when ReadChild runs for the objects inside it.
    void ReadChild(const StoredObject& object, TComponent& enclosing) {
        const ClassInfo* info = FindClass(object.className);
        if (!info) FailAt(object.line, u"unknown class " + Quoted(object.className));
        if (!info->factory)
            FailAt(object.line, u"class " + FromUtf8(object.className) + u" cannot be created inside a description");

        TComponent* component = nullptr;
        // The owner passed is the root at any depth of nesting; the enclosing object matters only
        // for the binder below.
        AtLine(object.line, u"creating " + FromUtf8(object.name), [&] { component = info->factory(&root_); });
        created_.push_back(component);
        component->SetLoading(true);
        Name(*component, object);
        if (!bindings_.BindField(object.name, component))
            FailAt(object.line, u"component " + FromUtf8(object.name) + u" (" + FromUtf8(object.className) +
                                    u") does not fit the form's field of that name");
        // Placed before its properties are written, so writers work on a control that already has
        // its parent.
        AtLine(object.line, u"placing " + FromUtf8(object.name),
               [&] { FindBinder(object.className)(*component, enclosing); });
        WriteProperties(*component, object);
        for (const StoredObject& child : object.children) ReadChild(child, *component);
    }

    // Registering comes first, so a name already used fails before the component is renamed. The
    // root's name is registered too and cannot be reused by a child.
    void Name(TComponent& component, const StoredObject& object) {
        context_.RegisterName(object.name, &component, object.line);
        component.SetName(FromUtf8(object.name));
    }

    // Writers run in the order of the text, so of two lines that set the same thing the later one
    // is applied last.
    void WriteProperties(TComponent& component, const StoredObject& object) {
        for (const StoredProperty& property : object.properties) {
            const PropertyWriter* writer = FindWriter(object.className, property.name);
            if (!writer)
                FailAt(property.line,
                       FromUtf8(object.className) + u" has no property " + Quoted(property.name));
            const UnicodeString subject = FromUtf8(object.name + "." + property.name);
            // A writer may put off its work with ResolveLater or SetTabOrderLater; these copy the
            // position set here, so a late error still names the right line.
            context_.SetPosition(property.line, subject);
            AtLine(property.line, subject, [&] { (*writer)(component, property.value, context_); });
        }
    }

    TComponent& root_;
    const FormBindings& bindings_;
    ReadContext context_;
    std::vector<TComponent*> created_;
};

// ---------------------------------------------------------------------------------------------
// Value tables

constexpr std::pair<const char*, TColor> kColors[] = {
    {"clScrollBar", clScrollBar}, {"clWindow", clWindow},       {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},   {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText}, {"clBtnText", clBtnText}, {"clSkyBlue", clSkyBlue},
    {"clNavy", clNavy},             {"clWhite", clWhite},       {"clBlack", clBlack},
    {"clRed", clRed},               {"clNone", clNone},         {"clDefault", clDefault},
};

constexpr std::pair<const char*, TCursor> kCursors[] = {
    {"crDefault", crDefault}, {"crNone", crNone},       {"crArrow", crArrow},
    {"crCross", crCross},     {"crIBeam", crIBeam},     {"crSizeNS", crSizeNS},
    {"crSizeWE", crSizeWE},   {"crDrag", crDrag},       {"crNoDrop", crNoDrop},
    {"crHourGlass", crHourGlass}, {"crHandPoint", crHandPoint},
};

constexpr std::pair<const char*, int> kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SYMBOL_CHARSET", 2},
};

// Takes a name from kCursors or a plain number.
TCursor ReadCursor(const StoredValue& value) {
    if (value.kind == StoredValue::Kind::Integer) {
        // Checked before the cast, which would otherwise turn a number TCursor cannot hold into a
        // different cursor.
        if (value.integer < std::numeric_limits<TCursor>::min() || value.integer > std::numeric_limits<TCursor>::max())
            throw EReadError(u"cursor number out of range");
        return static_cast<TCursor>(value.integer);
    }
    return LookUpName(ReadIdentifier(value), std::begin(kCursors), std::end(kCursors));
}

uint8_t ReadCharset(const StoredValue& value) {
    const int charset = value.kind == StoredValue::Kind::Integer
                            ? value.integer
                            : LookUpName(ReadIdentifier(value), std::begin(kCharsets), std::end(kCharsets));
    // Without this check the cast would keep just the low 8 bits, and 256 would be read as 0.
    if (charset < 0 || charset > 255) throw EReadError(u"character set out of range");
    return static_cast<uint8_t>(charset);
}

// Words a value for error messages; numbers and names are spelled out, strings and sets only named
// by kind.
UnicodeString KindName(const StoredValue& value) {
    switch (value.kind) {
        case StoredValue::Kind::Integer: return u"the number " + FromUtf8(std::to_string(value.integer));
        case StoredValue::Kind::String: return u"a string";
        case StoredValue::Kind::Identifier: return Quoted(value.identifier);
        case StoredValue::Kind::Set: return u"a set";
    }
    return u"?";
}

[[noreturn]] void WrongKind(const char* expected, const StoredValue& value) {
    throw EReadError(u"expected " + FromUtf8(expected) + u", found " + KindName(value));
}

}  // namespace

// Works on the text alone and touches neither the registry nor any component.
StoredObject ParseDescription(std::string_view text) { return DescriptionParser(text).Parse(); }

// ---------------------------------------------------------------------------------------------
// Value conversions

int32_t ReadInteger(const StoredValue& value) {
    if (value.kind != StoredValue::Kind::Integer) WrongKind("an integer", value);
    return value.integer;
}

bool ReadBoolean(const StoredValue& value) {
    if (value.kind == StoredValue::Kind::Identifier) {
        if (value.identifier == "True") return true;
        if (value.identifier == "False") return false;
    }
    // Reached both for a value of another kind and for any other word; the spelling is exact, so
    // "true" is refused.
    WrongKind("True or False", value);
}

UnicodeString ReadString(const StoredValue& value) {
    if (value.kind != StoredValue::Kind::String) WrongKind("a 'string'", value);
    return value.text;
}

// Returns a reference into value, which must outlive its use.
const std::string& ReadIdentifier(const StoredValue& value) {
    if (value.kind != StoredValue::Kind::Identifier) WrongKind("a name", value);
    return value.identifier;
}

TColor ReadColor(const StoredValue& value) {
    // A number is taken as the colour value unchanged, so hexadecimal forms such as $FF work here.
    if (value.kind == StoredValue::Kind::Integer) return value.integer;
    if (value.kind != StoredValue::Kind::Identifier) WrongKind("a colour", value);
    return LookUpName(value.identifier, std::begin(kColors), std::end(kColors));
}

// Combines the members' bits with OR: a repeated member changes nothing, the order does not
// matter, and [] gives 0.
uint32_t ReadSet(const StoredValue& value, std::initializer_list<std::pair<const char*, uint32_t>> names) {
    if (value.kind != StoredValue::Kind::Set) WrongKind("a set [...]", value);
    uint32_t bits = 0;
    for (const std::string& member : value.members) bits |= LookUpName(member, names.begin(), names.end());
    return bits;
}

// ---------------------------------------------------------------------------------------------
// Bindings and context

const std::any* FormBindings::FindHandler(const std::string& name) const {
    // Null means that no handler of this name is bound, so callers have to test the result.
    const auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : &found->second;
}

// A name without a field counts as success, since not every component needs one. False comes only
// from the field's own function turning the component down.
bool FormBindings::BindField(const std::string& name, TComponent* component) const {
    const auto found = fields_.find(name);
    return found == fields_.end() || found->second(component);
}

std::vector<std::string> FormBindings::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bind] : fields_) names.push_back(name);
    return names;
}

// Stores the current line and subject with the request, because both will have moved on to other
// properties by the time FinishReferences runs.
void ReadContext::ResolveLater(const std::string& name, std::function<void(TComponent&)> assign) {
    references_.push_back({name, line_, subject_, std::move(assign)});
}

// Keeps the control's address, so the control must still exist when FinishReferences runs.
void ReadContext::SetTabOrderLater(TWinControl& control, int order) {
    tabOrders_.push_back({&control, order, line_, subject_});
}

void ReadContext::RegisterName(const std::string& name, TComponent* component, int line) {
    // emplace leaves an existing entry alone and reports false, which is how a duplicate is
    // noticed.
    if (!components_.emplace(name, component).second) FailAt(line, u"the name " + Quoted(name) + u" is used twice");
}

TComponent* ReadContext::FindComponent(const std::string& name) const {
    const auto found = components_.find(name);
    return found == components_.end() ? nullptr : found->second;
}

// Must run once all names are registered. References are settled in the order of the text, and the
// first one that fails ends the read before any tab order is set.
void ReadContext::FinishReferences() {
    for (const Reference& reference : references_) {
        TComponent* target = FindComponent(reference.name);
        if (!target) FailAt(reference.line, reference.subject + u": no component named " + Quoted(reference.name));
        AtLine(reference.line, reference.subject + u" = " + FromUtf8(reference.name), [&] { reference.assign(*target); });
    }
    // Ascending order: each control then moves to its final place among siblings that all exist.
    std::stable_sort(tabOrders_.begin(), tabOrders_.end(),
                     [](const TabOrder& a, const TabOrder& b) { return a.order < b.order; });
    // Orders 2, 0 and 1 in the text are applied as 0, 1 and 2; controls with equal numbers keep
    // the order of the text, as the sort is stable.
    for (const TabOrder& entry : tabOrders_)
        AtLine(entry.line, entry.subject, [&] { entry.control->SetTabOrder(entry.order); });
}

// ---------------------------------------------------------------------------------------------
// Registry

void RegisterComponentClass(const std::string& name, const std::string& base, ComponentFactory factory) {
    // operator[] creates the entry or finds one that a writer registration has already made.
    // Registering a class again replaces its base and factory but keeps its writers.
    ClassInfo& info = Classes()[name];
    info.base = base;
    info.factory = std::move(factory);
}

void RegisterPropertyWriter(const std::string& className, const std::string& property, PropertyWriter writer) {
    // A second writer for the same class and property replaces the first.
    Classes()[className].writers[property] = std::move(writer);
}

void RegisterParentBinder(const std::string& className, ParentBinder binder) {
    Classes()[className].binder = std::move(binder);
}

void RegisterRepublished(const std::string& className, std::vector<std::string> names) {
    // An empty list does not hide everything: Republishes takes it to mean that all inherited
    // properties are published.
    Classes()[className].republished = std::move(names);
}

void ReadComponent(TComponent& root, std::string_view text, const FormBindings& bindings) {
    RegisterPlatformClasses();
    // The whole text is parsed before the root is touched, so a syntax error leaves the root as it
    // was.
    const StoredObject tree = ParseDescription(text);
    TreeReader(root, bindings).Read(tree);
}

// ---------------------------------------------------------------------------------------------
// The platform's classes

namespace {

// Properties are registered at the class that introduces them and found from derived classes by
// the walk up the chain: "Left" of a TEdit is looked for in TEdit, then TWinControl, then
// TControl.
void RegisterControl() {
    ClassRegistrar<TComponent>("TComponent", "", true).Integer("Tag", &TComponent::SetTag);

    ClassRegistrar<TControl>("TControl", "TComponent", true)
        .Integer("Left", &TControl::SetLeft)
        .Integer("Top", &TControl::SetTop)
        .Integer("Width", &TControl::SetWidth)
        .Integer("Height", &TControl::SetHeight)
        .Integer("ClientWidth", &TControl::SetClientWidth)
        .Integer("ClientHeight", &TControl::SetClientHeight)
        .Boolean("Visible", &TControl::SetVisible)
        .Boolean("Enabled", &TControl::SetEnabled)
        .Color("Color", &TControl::SetColor)
        .Boolean("ParentFont", &TControl::SetParentFont)
        .Enum("Align", &TControl::SetAlign,
              {{"alNone", TAlign::alNone}, {"alTop", TAlign::alTop}, {"alBottom", TAlign::alBottom},
               {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient}})
        .Property("Anchors",
                  [](TControl& c, const StoredValue& v, ReadContext&) {
                      c.SetAnchors(static_cast<TAnchors>(ReadSet(
                          v, {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}})));
                  })
        .Property("Cursor", [](TControl& c, const StoredValue& v, ReadContext&) { c.SetCursor(ReadCursor(v)); })
        .Property("Font.Name", [](TControl& c, const StoredValue& v, ReadContext&) { c.Font().SetName(ReadString(v)); })
        .Property("Font.Height", [](TControl& c, const StoredValue& v, ReadContext&) { c.Font().SetHeight(ReadInteger(v)); })
        .Property("Font.Size", [](TControl& c, const StoredValue& v, ReadContext&) { c.Font().SetSize(ReadInteger(v)); })
        .Property("Font.Color", [](TControl& c, const StoredValue& v, ReadContext&) { c.Font().SetColor(ReadColor(v)); })
        .Property("Font.Charset", [](TControl& c, const StoredValue& v, ReadContext&) { c.Font().SetCharset(ReadCharset(v)); })
        .Property("Font.Style",
                  [](TControl& c, const StoredValue& v, ReadContext&) {
                      c.Font().SetStyle(static_cast<TFontStyles>(ReadSet(
                          v, {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline},
                              {"fsStrikeOut", fsStrikeOut}})));
                  })
        .Event("OnClick", &TControl::OnClick)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseMove", &TControl::OnMouseMove)
        .Event("OnMouseUp", &TControl::OnMouseUp);

    ClassRegistrar<TWinControl>("TWinControl", "TControl", true)
        .Property("TabOrder",
                  [](TWinControl& c, const StoredValue& v, ReadContext& context) {
                      // Put off because siblings further down in the text do not exist yet when
                      // this line is read.
                      context.SetTabOrderLater(c, ReadInteger(v));
                  })
        .Boolean("TabStop", &TWinControl::SetTabStop)
        .Event("OnKeyDown", &TWinControl::OnKeyDown)
        .Event("OnKeyPress", &TWinControl::OnKeyPress)
        .Event("OnKeyUp", &TWinControl::OnKeyUp)
        .Event("OnEnter", &TWinControl::OnEnter)
        .Event("OnExit", &TWinControl::OnExit);

    ClassRegistrar<TCustomControl>("TCustomControl", "TWinControl", true);
}

void RegisterForm() {
    ClassRegistrar<TForm>("TForm", "TWinControl", true)
        .String("Caption", &TForm::SetCaption)
        .Enum("BorderStyle", &TForm::SetBorderStyle,
              {{"bsNone", TFormBorderStyle::bsNone}, {"bsSingle", TFormBorderStyle::bsSingle},
               {"bsSizeable", TFormBorderStyle::bsSizeable}, {"bsDialog", TFormBorderStyle::bsDialog},
               {"bsToolWindow", TFormBorderStyle::bsToolWindow}, {"bsSizeToolWin", TFormBorderStyle::bsSizeToolWin}})
        .Enum("Position", &TForm::SetPosition,
              {{"poDesigned", TPosition::poDesigned}, {"poDefault", TPosition::poDefault},
               {"poScreenCenter", TPosition::poScreenCenter}, {"poMainFormCenter", TPosition::poMainFormCenter},
               {"poOwnerFormCenter", TPosition::poOwnerFormCenter}})
        .Integer("PixelsPerInch", &TForm::SetPixelsPerInch)
        .Property("ActiveControl",
                  [](TForm& form, const StoredValue& v, ReadContext& context) {
                      // The control named here is normally read after the form's own properties,
                      // so only the name is noted. Capturing form by reference is enough, as the
                      // assignment runs within the same read.
                      context.ResolveLater(ReadIdentifier(v), [&form](TComponent& target) {
                          auto* control = dynamic_cast<TWinControl*>(&target);
                          // Any named component can be the target, including one that cannot take
                          // the focus; AtLine adds the line and property to this message.
                          if (!control) throw EReadError(u"not a windowed control");
                          form.SetActiveControl(control);
                      });
                  })
        .Event("OnClose", &TForm::OnClose);
}

// Shared by TEdit and TMemo. The form's BorderStyle has a table of its own, since the same words
// stand for values of a different type there.
constexpr std::initializer_list<std::pair<const char*, TBorderStyle>> kBorderStyles = {
    {"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}};

void RegisterStandardControls() {
    ClassRegistrar<TEdit>("TEdit", "TWinControl")
        .String("Text", &TEdit::SetText)
        .Integer("MaxLength", &TEdit::SetMaxLength)
        .Enum("BorderStyle", &TEdit::SetBorderStyle, kBorderStyles)
        .Event("OnChange", &TEdit::OnChange);

    ClassRegistrar<TCheckBox>("TCheckBox", "TWinControl")
        .String("Caption", &TCheckBox::SetCaption)
        .Boolean("Checked", &TCheckBox::SetChecked)
        .Property("State", [](TCheckBox& c, const StoredValue& v, ReadContext&) {
            // Writes the same setting as "Checked", with only two names in the table; if a
            // description has both, the later line is applied last.
            c.SetChecked(ReadEnum<bool>(v, {{"cbUnchecked", false}, {"cbChecked", true}}));
        });

    ClassRegistrar<TMemo>("TMemo", "TWinControl")
        .Enum("BorderStyle", &TMemo::SetBorderStyle, kBorderStyles)
        .Boolean("ReadOnly", &TMemo::SetReadOnly)
        .Boolean("WantTabs", &TMemo::SetWantTabs);

    ClassRegistrar<TPageControl>("TPageControl", "TWinControl")
        .Property("ActivePage", [](TPageControl& pages, const StoredValue& v, ReadContext& context) {
            // The pages are children of the page control and are created after its properties are
            // written, so the page cannot be looked up yet.
            context.ResolveLater(ReadIdentifier(v), [&pages](TComponent& target) {
                auto* sheet = dynamic_cast<TTabSheet*>(&target);
                // By now the binder has attached the sheets, so PageControl() tells a page of this
                // control from one that belongs to another.
                if (!sheet || sheet->PageControl() != &pages) throw EReadError(u"not a page of this page control");
                pages.SetActivePage(sheet);
            });
        });

    ClassRegistrar<TTabSheet>("TTabSheet", "TWinControl")
        .String("Caption", &TTabSheet::SetCaption)
        .Integer("ImageIndex", &TTabSheet::SetImageIndex);
    // A sheet joins its page control through SetPageControl instead of the plain SetParent of the
    // default binder, and any other enclosing object is refused.
    RegisterParentBinder("TTabSheet", [](TComponent& child, TComponent& enclosing) {
        auto* pages = dynamic_cast<TPageControl*>(&enclosing);
        if (!pages) throw EReadError(u"a TTabSheet must lie inside a TPageControl");
        auto* sheet = dynamic_cast<TTabSheet*>(&child);
        // Guards against a class registered with TTabSheet as its base whose factory makes
        // something else.
        if (!sheet) throw EReadError(u"the object is not a TTabSheet");
        sheet->SetPageControl(pages);
    });
}

}  // namespace

void RegisterPlatformClasses() {
    // The initialiser of a local static runs once, even with several threads, so repeated calls
    // cost nothing and do not overwrite registrations made after the first.
    static const bool registered = [] {
        RegisterControl();
        RegisterForm();
        RegisterStandardControls();
        return true;
    }();
    (void)registered;
}

}  // namespace quoril
