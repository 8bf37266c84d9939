// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' icons, painted rather than shipped as files.
#include <QIcon>

class QPainter;

QIcon ocellanIcon();
/// Paints Ocellan's icon into an s x s square; the icon files installed for
/// the desktop are made from it as well.
void paintOcellanIcon(QPainter& p, int s);
QIcon mediaIcon();
QIcon helpIcon();
QIcon renamerIcon();
