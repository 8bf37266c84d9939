// SPDX-License-Identifier: GPL-3.0-or-later
#include "renamerules.h"
#include "numbers.h"
#include "program.h"
#include <algorithm>
#include <string>

namespace renamer {

namespace {

bool isIgnoredBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}
bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(char16_t c, int radix)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d >= 0 && d < radix ? d : -1;
}

double readRadix(const std::u16string& s, std::size_t pos, int radix)
{
    double v = 0;
    for (; pos < s.size(); ++pos) {
        const int d = digitValue(s[pos], radix);
        if (d < 0) break;
        v = v * radix + d;
    }
    // A value of up to 16 bits is a signed 16-bit value, as the classic reader
    // gives it; longer ones stay whole numbers and overflow the counter cleanly.
    if (v <= 0xFFFF && v >= 0x8000) v -= 0x10000;
    return v;
}

// Longest counter text: a sign and ten digits.
constexpr int CounterTextMax = 11;

// The counter in decimal, zero-filled to three digits after any sign.
int writeCounterText(std::int32_t counter, char16_t* out)
{
    std::uint32_t magnitude = counter < 0 ? 0u - std::uint32_t(counter) : std::uint32_t(counter);
    char16_t rev[10];
    int n = 0;
    do {
        rev[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n < 3)
        rev[n++] = u'0';
    int len = 0;
    if (counter < 0) out[len++] = u'-';
    while (n > 0)
        out[len++] = rev[--n];
    return len;
}

} // namespace

NameParts SplitFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot)};
}

double NumericValue(const QString& text)
{
    std::u16string s;
    s.reserve(std::size_t(text.size()));
    for (QChar c : text)
        if (!isIgnoredBlank(c)) s.push_back(c.unicode());

    if (s.size() >= 2 && s[0] == u'&') {
        if (s[1] == u'H' || s[1] == u'h') return readRadix(s, 2, 16);
        if (s[1] == u'O' || s[1] == u'o') return readRadix(s, 2, 8);
        return 0;
    }

    // Collect the longest prefix that forms a number, in the C form strtod reads.
    std::string num;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) num.push_back(char(s[i++]));
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (isAsciiDigit(s[i])) {
            num.push_back(char(s[i]));
            digits = true;
        } else if (s[i] == u'.' && !point) {
            num.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exp.push_back(char(s[j++]));
        const std::size_t firstDigit = j;
        while (j < s.size() && isAsciiDigit(s[j]))
            exp.push_back(char(s[j++]));
        // "1e" and "1e+" are the number 1: the exponent needs a digit to count.
        if (j > firstDigit) num += exp;
    }
    return oc::parseCNumber(num);
}

std::optional<std::int32_t> RoundToInt32(double value)
{
    return oc::toInt32HalfEven(value);
}

std::optional<std::int32_t> StartCounter(const QString& beginText)
{
    return RoundToInt32(NumericValue(beginText));
}

std::optional<std::int32_t> AdvanceCounter(std::int32_t counter, const QString& stepText)
{
    return RoundToInt32(double(counter) + NumericValue(stepText));
}

QString CounterText(std::int32_t counter)
{
    char16_t buf[CounterTextMax];
    const int n = writeCounterText(counter, buf);
    return QString(reinterpret_cast<const QChar*>(buf), n);
}

QString ComposeName(RenameMode mode, const QString& nameText, const QString& fileName,
                    std::int32_t counter)
{
    // Built in one piece: the preview and the rename compose a name for every
    // selected file, and a folder may hold tens of thousands.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QStringView base = QStringView(fileName).left(dot < 0 ? fileName.size() : dot);
    const QStringView extension = QStringView(fileName).mid(base.size());
    char16_t digits[CounterTextMax];
    const QStringView count(digits, writeCounterText(counter, digits));

    QString name;
    name.reserve(nameText.size() + base.size() + count.size() + extension.size());
    switch (mode) {
    case RenameMode::Before:
        name.append(nameText).append(base);
        break;
    case RenameMode::After:
        name.append(base).append(nameText);
        break;
    case RenameMode::Replace:
        name.append(nameText);
        break;
    }
    return name.append(count).append(extension);
}

bool IsFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(u'\0'));
}

QString ComposeNewPath(const QString& folder, RenameMode mode, const QString& nameText,
                       const QString& fileName, std::int32_t counter)
{
    return oc::fullPath(folder, ComposeName(mode, nameText, fileName, counter));
}

QString BeginCounterText(std::int32_t counter)
{
    return counter < 0 ? QString::number(counter) : u' ' + QString::number(counter);
}

WalkResult RenameWalk(const QStringList& names, const std::vector<bool>& selected,
                      const RenameInputs& inputs, const RenameAction& action)
{
    WalkResult result;
    std::optional<std::int32_t> counter = StartCounter(inputs.beginText);
    if (!counter) {
        result.failure = WalkFailure::Overflow;
        return result;
    }
    // AdvanceCounter with the step text read once: reading it is pure, and
    // reading it for every entry would cost as much as composing the name.
    const double step = NumericValue(inputs.stepText);
    const qsizetype last = std::min<qsizetype>(names.size(), qsizetype(selected.size()));
    for (qsizetype i = 0; i < last; ++i) {
        if (!selected[std::size_t(i)]) continue;
        const QString& fileName = names.at(i);
        const QString newName = ComposeName(inputs.mode, inputs.nameText, fileName, *counter);
        if (!action(RenameStep{int(i), fileName, newName, *counter})) {
            result.failure = WalkFailure::ActionFailed;
            result.stoppedAt = int(i);
            return result;
        }
        ++result.done;
        counter = RoundToInt32(double(*counter) + step);
        if (!counter) {
            result.failure = WalkFailure::Overflow;
            result.stoppedAt = int(i);
            return result;
        }
    }
    result.counter = counter;
    return result;
}

} // namespace renamer
