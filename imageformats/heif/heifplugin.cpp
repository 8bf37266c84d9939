// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifplugin.h"
#include "heifhandler.h"
#include <libheif/heif.h>

// libheif counts its users. The count taken here is never given back: Qt
// destroys its plugins while QtCore unloads at exit, after libheif's own
// statics are gone, and heif_deinit() then crashes.
HeifPlugin::HeifPlugin()
{
    heif_init(nullptr);
}

QImageIOPlugin::Capabilities HeifPlugin::capabilities(QIODevice* device,
                                                      const QByteArray& format) const
{
    if (format == "heic" || format == "heif" || format == "avif") return CanRead;
    // An empty format asks whether the content is ours; any other format
    // belongs to another plugin.
    if (!format.isEmpty() || !device || !device->isReadable()) return {};
    return HeifHandler::formatOf(device).isEmpty() ? Capabilities() : CanRead;
}

QImageIOHandler* HeifPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new HeifHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
