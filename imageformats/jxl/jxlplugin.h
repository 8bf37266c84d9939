// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image-reader plugin for JPEG XL pictures. It only reads; a file is
// taken by its signature (a bare codestream or the container), whatever its
// name.

#include <QImageIOPlugin>

class JxlPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "jxl.json")

  public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
