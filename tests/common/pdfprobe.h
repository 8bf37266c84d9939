// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks inside a PDF file written by Qt's PDF printer: its pages and the
// pictures drawn on them, so print tests can check what reached the paper.

#include <QImage>
#include <QList>
#include <QString>

namespace octest {

/// The number of pages (objects of type /Page).
int pdfPageCount(const QString& path);
/// Every picture the file holds, decoded (Qt stores them JPEG-compressed).
QList<QImage> pdfImages(const QString& path);

} // namespace octest
