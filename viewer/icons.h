#pragma once
// The programs' icons, painted rather than shipped as files.
#include <QIcon>

QIcon ocellanIcon();
QIcon mediaIcon();
QIcon helpIcon();
QIcon renamerIcon();
