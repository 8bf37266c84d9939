// SPDX-License-Identifier: GPL-3.0-or-later
#include "collation.h"
#include "filelist.h"
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <unicode/ucol.h>
#include <vector>

namespace oc {

namespace {

struct Collation {
    bool read = false;
    QString name = QStringLiteral("C");
    UCollator* collator = nullptr; // none: code-point order
    ~Collation() { reset(); }
    void reset()
    {
        if (collator) ucol_close(collator);
        collator = nullptr;
    }
};

// The library's collator for a locale, natural (numbers by value), blind to
// case but not to accents, punctuation counted; composed and decomposed
// spellings of a name compare alike. None where the library refuses it.
UCollator* openCollator(const QLocale& locale)
{
    const QByteArray id = locale.bcp47Name().replace('-', '_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(id.constData(), &status);
    if (U_FAILURE(status)) return nullptr;
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(c);
        return nullptr;
    }
    return c;
}

const UChar* utf16(const QString& s)
{
    return reinterpret_cast<const UChar*>(s.utf16());
}

Collation& collation()
{
    static Collation c;
    if (!c.read) {
        c.read = true;
        c.name = QStringLiteral("C");
        c.reset();
        // The C library's own precedence; an empty variable does not count.
        QString value;
        for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
            value = qEnvironmentVariable(var);
            if (!value.isEmpty()) break;
        }
        // "de_DE.UTF-8@euro": language and territory are what collate.
        const QString base = value.section('.', 0, 0).section('@', 0, 0);
        if (!base.isEmpty() && base != "C" && base != "POSIX") {
            const QLocale locale(base);
            if (locale.language() != QLocale::C) {
                c.collator = openCollator(locale);
                if (c.collator) c.name = base;
            }
        }
    }
    return c;
}

// Writes name's sort key, with its terminating zero, into keys from used on,
// growing keys as needed; answers where the key ends. A name the library
// gives no key gets an empty one: it sorts first, by itself.
size_t appendSortKey(UCollator* collator, const QString& name, std::vector<char>& keys, size_t used)
{
    for (;;) {
        if (keys.size() - used < 64) keys.resize(std::max<size_t>(keys.size() * 2, used + 64));
        const size_t room = std::min<size_t>(keys.size() - used, INT32_MAX);
        const int32_t len =
            ucol_getSortKey(collator, utf16(name), int32_t(name.size()),
                            reinterpret_cast<uint8_t*>(keys.data() + used), int32_t(room));
        if (len <= 0) {
            keys[used] = 0;
            return used + 1;
        }
        if (size_t(len) <= room) return used + size_t(len);
        keys.resize(std::max(keys.size() * 2, used + size_t(len)));
    }
}

} // namespace

QString collationName()
{
    return collation().name;
}

void reloadCollation()
{
    collation().read = false;
}

void collateNames(QStringList& names)
{
    Collation& c = collation();
    if (!c.collator) {
        naturalSort(names);
        return;
    }
    // The keys side by side in one block: no allocation a name, and the
    // sort's comparisons walk memory that is already near.
    const size_t n = size_t(names.size());
    std::vector<char> keys(n * 24 + 64);
    std::vector<size_t> at(n);
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        at[i] = used;
        used = appendSortKey(c.collator, names.at(qsizetype(i)), keys, used);
    }
    std::vector<qsizetype> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = qsizetype(i);
    const char* base = keys.data();
    const QStringList& list = names;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int r = std::strcmp(base + at[size_t(a)], base + at[size_t(b)]);
        if (r != 0) return r < 0;
        // Equal but for case or leading zeros: keep a stable, total order.
        return list.at(a) < list.at(b);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

bool collatedLess(const QString& a, const QString& b)
{
    Collation& c = collation();
    if (!c.collator) return naturalLess(a, b);
    // By the keys, as collateNames sorts: the library's pairwise comparison
    // does not always agree with its keys (numbers in other scripts' digits
    // under some tailorings), and a list must find the rows it sorted.
    std::vector<char> keys(512);
    const size_t second = appendSortKey(c.collator, a, keys, 0);
    appendSortKey(c.collator, b, keys, second);
    const int r = std::strcmp(keys.data(), keys.data() + second);
    return r != 0 ? r < 0 : a < b;
}

} // namespace oc
