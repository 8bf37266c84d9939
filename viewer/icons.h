// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' icons, painted rather than shipped as files.
#include <QIcon>

QIcon ocellanIcon();
QIcon mediaIcon();
QIcon helpIcon();
QIcon renamerIcon();
