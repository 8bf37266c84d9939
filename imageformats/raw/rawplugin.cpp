// SPDX-License-Identifier: GPL-3.0-or-later
#include "rawplugin.h"
#include "rawhandler.h"

QImageIOPlugin::Capabilities RawPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    if (RawHandler::formats().contains(format)) return CanRead;
    // An empty format asks whether the content is ours; any other format
    // belongs to another plugin.
    if (!format.isEmpty() || !device || !device->isReadable()) return {};
    return RawHandler::formatOf(device).isEmpty() ? Capabilities() : CanRead;
}

QImageIOHandler* RawPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new RawHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
