// SPDX-License-Identifier: GPL-3.0-or-later
#include "jxlplugin.h"
#include "jxlhandler.h"

QImageIOPlugin::Capabilities JxlPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    if (format == "jxl") return CanRead;
    // An empty format asks whether the content is ours; any other format
    // belongs to another plugin.
    if (!format.isEmpty() || !device || !device->isReadable()) return {};
    return JxlHandler::isJxl(device) ? CanRead : Capabilities();
}

QImageIOHandler* JxlPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new JxlHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("jxl") : format);
    return handler;
}
