// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of numbers in the C form, against the standard library's own
// locale-free reader: both read the same number from the same text.
#include "fuzzsupport.h"
#include "numbers.h"
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <string>

using ocfuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A comma for the decimal point, as a German desktop would have it, if
    // the system has that locale; the reader must not care.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    return 0;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double v = oc::parseCNumber(text);
    // The same text through from_chars: blanks first, a "+" and a "0x" as
    // strtod takes them, everything to the first NUL as the C string is.
    const std::string c = text.substr(0, text.find('\0'));
    std::size_t at = 0;
    while (at < c.size() && isSpace(c[at]))
        ++at;
    bool negative = false;
    if (at < c.size() && (c[at] == '+' || c[at] == '-')) negative = c[at++] == '-';
    std::chars_format format = std::chars_format::general;
    if (c.size() - at >= 2 && c[at] == '0' && (c[at + 1] == 'x' || c[at + 1] == 'X')) {
        format = std::chars_format::hex;
        at += 2;
    }
    if (at < c.size() && (c[at] == '+' || c[at] == '-')) return 0; // a second sign: neither reads
    // After "0x", "inf" or "nan" is no hex number: strtod reads the 0 alone.
    if (format == std::chars_format::hex &&
        (at >= c.size() || !(std::isxdigit(static_cast<unsigned char>(c[at])) || c[at] == '.'))) {
        check(v == 0, "a number read after a bare 0x", QString::fromStdString(c));
        return 0;
    }
    double w = 0;
    const auto [end, error] = std::from_chars(c.data() + at, c.data() + c.size(), w, format);
    if (error == std::errc::invalid_argument) {
        // "0x" with no hex digits after it is the number 0 followed by "x".
        check(v == 0, "a number read from text that holds none", QString::fromStdString(c));
        return 0;
    }
    if (error == std::errc::result_out_of_range) {
        check(std::isinf(v) || std::fabs(v) <= 2.2250738585072014e-308,
              "out of range read as an ordinary number", QString::fromStdString(c));
        return 0;
    }
    if (negative) w = -w;
    check((std::isnan(v) && std::isnan(w)) || v == w, "another number than the standard reader's",
          QString::fromStdString(c) +
              QStringLiteral(": %1 against %2").arg(v, 0, 'g', 17).arg(w, 0, 'g', 17));
    return 0;
}
