// SPDX-License-Identifier: GPL-3.0-or-later
#include "busrecorder.h"
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMutexLocker>
#include <QUuid>
#include <QVariantMap>

namespace octest {

// Called on the bus's own thread: every field is kept under the lock.
class BusRecorder::Node : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }

    // Builds the normal reply first, whatever the answer set for the method, then sends it,
    // replaces it with an error or holds it back. The call is recorded in all three cases.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override
    {
        const QString member = message.interface() + '.' + message.member();
        // Dictionaries come as the bus wrote them: made into maps, to be read.
        QVariantList arguments = message.arguments();
        // Only a{sv} arguments are converted; other containers stay QDBusArgument. The portal
        // branch below relies on this when it reads its options with toMap().
        for (QVariant& a : arguments)
            if (a.canConvert<QDBusArgument>() &&
                a.value<QDBusArgument>().currentSignature() == "a{sv}")
                a = qdbus_cast<QVariantMap>(a.value<QDBusArgument>());
        // Held to the end, so a test reading from its own thread sees the call together with its
        // cookie or handle, and sendLate cannot run between choosing Late and storing the reply.
        QMutexLocker lock(&mutex);
        calls.append({message.path(), member, arguments});
        QDBusMessage reply;
        if (member == "org.freedesktop.ScreenSaver.Inhibit") {
            // Cookies as a real service hands them out: nothing a caller could guess.
            const uint cookie = QUuid::createUuid().data1 | 1;
            // Noted when made, so a cookie whose reply is held back is already in cookies(). The
            // lowest bit is set above, so a cookie is never 0.
            cookies.append(cookie);
            reply = message.createReply(QVariant::fromValue(cookie));
        } else if (member == "org.freedesktop.portal.Inhibit.Inhibit") {
            // The request's path as the portal makes it: the caller's name and
            // the token it chose.
            const QVariantMap options = arguments.value(2).toMap();
            // For a received message service() is the sender's unique name: ":1.42" loses its
            // colon and becomes "1_42", giving a handle that ends in request/1_42/ and the token.
            QString sender = message.service().mid(1);
            sender.replace('.', '_');
            const QString handle = "/org/freedesktop/portal/desktop/request/" + sender + '/' +
                                   options.value("handle_token").toString();
            handles.append(handle);
            reply = message.createReply(QVariant::fromValue(QDBusObjectPath(handle)));
        } else {
            reply = message.createReply();
        }
        switch (answers.value(member, Answer::Reply)) {
        case Answer::Reply:
            bus.send(reply);
            break;
        case Answer::Error:
            bus.send(message.createErrorReply(QDBusError::NotSupported, "not here"));
            break;
        case Answer::Late:
            late.append(reply);
            break;
        }
        // Tells Qt the message is dealt with; on false it would send an error reply of its own,
        // even for a late answer.
        return true;
    }

    mutable QMutex mutex;
    QList<Call> calls;
    QList<uint> cookies;
    QStringList handles;
    QHash<QString, Answer> answers;
    QList<QDBusMessage> late;
};

// A randomly named connection is separate from sessionBus() and from other recorders. Registering
// at "/" with SubPath brings calls on every path to the one node.
BusRecorder::BusRecorder()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                          "recorder-" + QUuid::createUuid().toString())),
      m_node(std::make_unique<Node>())
{
    m_bus.registerVirtualObject("/", m_node.get(), QDBusConnection::SubPath);
}

// The node is unregistered while it still exists, as m_node is destroyed only after this body.
BusRecorder::~BusRecorder()
{
    m_bus.unregisterObject("/", QDBusConnection::UnregisterTree);
    const QString name = m_bus.name();
    QDBusConnection::disconnectFromBus(name);
}

bool BusRecorder::own(const QString& service)
{
    // False when the name could not be taken, for instance because another connection holds it.
    return m_bus.registerService(service);
}

void BusRecorder::answer(const QString& member, Answer how)
{
    // Locked because the bus thread reads the table; a new answer replaces the earlier one and
    // counts for calls handled from then on.
    QMutexLocker lock(&m_node->mutex);
    m_node->answers.insert(member, how);
}

void BusRecorder::sendLate()
{
    QMutexLocker lock(&m_node->mutex);
    for (const QDBusMessage& reply : std::as_const(m_node->late))
        m_bus.send(reply);
    // Cleared so that a second sendLate does not answer the same calls again.
    m_node->late.clear();
}

// Pings over the program's own connection and blocks for the reply. The unique name is used, so
// this works without any service name taken through own().
void BusRecorder::flush()
{
    // Answered by the bus library itself, so it is not among the calls.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        m_bus.baseService(), "/", "org.freedesktop.DBus.Peer", "Ping"));
}

QList<BusRecorder::Call> BusRecorder::calls() const
{
    QMutexLocker lock(&m_node->mutex);
    return m_node->calls;
}

// Works on the copy calls() returns, so the lock is not held while the names are gathered.
QStringList BusRecorder::members() const
{
    QStringList names;
    for (const Call& c : calls())
        names.append(c.member);
    return names;
}

QList<uint> BusRecorder::cookies() const
{
    QMutexLocker lock(&m_node->mutex);
    return m_node->cookies;
}

QStringList BusRecorder::portalHandles() const
{
    QMutexLocker lock(&m_node->mutex);
    return m_node->handles;
}

} // namespace octest
