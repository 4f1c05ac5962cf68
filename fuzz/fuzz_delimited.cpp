// Fuzzes the delimited text form of the string list. The input is UTF-16 text, two bytes per
// code unit (little-endian). With an odd size the last byte chooses the delimiter, quotation
// mark and strict mode instead of the defaults.
//
// Checks:
//   1. parse, produce, parse: both parses give the same entries;
//   2. the input split at its NULs is a list of NUL-free entries: produced and parsed, it comes
//      back unchanged.
#include "platform/StringList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quoril::TStringList;
using quoril::WideChar;
using Entries = std::vector<std::u16string>;

struct Settings {
    WideChar delimiter = u',';
    WideChar quote = u'"';
    bool strict = false;
};

Settings SettingsFrom(uint8_t b) {
    static constexpr WideChar kDelimiters[] = {u',', u';', u' ', u'\t', u'|', u'\x01', u'"', u'a'};
    static constexpr WideChar kQuotes[] = {u'"', u'\'', u'\x01', u' '};
    Settings s;
    s.delimiter = kDelimiters[b & 7];
    s.quote = kQuotes[(b >> 3) & 3];
    s.strict = (b >> 5) & 1;
    // One character cannot both separate and quote.
    if (s.delimiter == s.quote) s.quote = s.delimiter == u'"' ? u'\'' : u'"';
    return s;
}

void Apply(TStringList& list, const Settings& s) {
    list.SetDelimiter(s.delimiter);
    list.SetQuoteChar(s.quote);
    list.SetStrictDelimiter(s.strict);
}

Entries EntriesOf(const TStringList& list) {
    Entries entries;
    entries.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) entries.push_back(list.Strings(i));
    return entries;
}

Entries Reparse(const std::u16string& text, const Settings& s) {
    TStringList list;
    Apply(list, s);
    list.SetDelimitedText(text);
    return EntriesOf(list);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_delimited: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    if (size % 2 == 1) settings = SettingsFrom(data[--size]);

    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }

    // 1. Parsing is stable under producing.
    TStringList parsed;
    Apply(parsed, settings);
    parsed.SetDelimitedText(text);
    const Entries first = EntriesOf(parsed);
    if (Reparse(parsed.DelimitedText(), settings) != first) Fail("parse -> produce -> parse changed the entries");

    // 2. Any NUL-free entries survive producing and parsing.
    Entries pieces(1);
    for (char16_t c : text) {
        if (c == u'\0') {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(c);
        }
    }
    TStringList built;
    Apply(built, settings);
    for (const auto& piece : pieces) built.Add(piece);
    if (Reparse(built.DelimitedText(), settings) != pieces) Fail("produce -> parse changed the entries");
    return 0;
}
