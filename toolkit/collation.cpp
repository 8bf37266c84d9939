// SPDX-License-Identifier: GPL-3.0-or-later
#include "collation.h"
#include "filelist.h"
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <vector>

namespace oc {

namespace {

struct Collation {
    bool read = false;
    QString name = QStringLiteral("C");
    std::unique_ptr<QCollator> collator; // none: code-point order
};

Collation& collation()
{
    static Collation c;
    if (!c.read) {
        c.read = true;
        c.name = QStringLiteral("C");
        c.collator.reset();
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
                auto collator = std::make_unique<QCollator>(locale);
                collator->setNumericMode(true);
                collator->setCaseSensitivity(Qt::CaseInsensitive);
                collator->setIgnorePunctuation(false);
                c.collator = std::move(collator);
                c.name = base;
            }
        }
    }
    return c;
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
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(c.collator->sortKey(name));
    std::vector<qsizetype> order(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int r = keys[size_t(a)].compare(keys[size_t(b)]);
        if (r != 0) return r < 0;
        // Equal but for case or leading zeros: keep a stable, total order.
        return names[a] < names[b];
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
    const int r = c.collator->compare(a, b);
    return r != 0 ? r < 0 : a < b;
}

} // namespace oc
