// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image-reader plugin for camera RAW files. It only reads. Most RAW
// types are TIFF files inside, so a file is taken by its name; only the
// types whose first bytes are their own are also recognised by content.

#include <QImageIOPlugin>

class RawPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "raw.json")

  public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
