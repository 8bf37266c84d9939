// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order in which every list shows names: natural (IMG_2 before IMG_10)
// and case-blind, by the user's collation (LC_COLLATE), as the desktop's file
// manager lists them. Under the C locale names go by code point, folded.

#include <QString>
#include <QStringList>

namespace oc {

/// The locale whose collation the lists follow, as the C library would pick
/// it from LC_ALL, LC_COLLATE and LANG; "C" for the C and POSIX locales and
/// for a locale that is not known.
QString collationName();

/// Takes the collation from the environment again (read once otherwise).
void reloadCollation();

/// Sorts names into the lists' order. One sort key is made per name, and the
/// keys are compared as bytes: comparing the names pair by pair through the
/// collator would cost many times more on a large folder.
void collateNames(QStringList& names);

/// Whether a comes before b in collateNames's order: for finding a name's
/// place in a list already in that order.
bool collatedLess(const QString& a, const QString& b);

} // namespace oc
