// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image-reader plugin for HEIC / HEIF and AVIF pictures. It only reads;
// a file is taken by its "ftyp" brands, whatever its name.

#include <QImageIOPlugin>

class HeifPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif.json")

  public:
    HeifPlugin();
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
