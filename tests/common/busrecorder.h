// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Desktop services on the session bus, played by the test: a connection of
// its own owns the services' names and records every call they get, and
// answers each method as the test says. Needs a session bus of the test's
// own (the test runs under dbus-run-session).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace octest {

class BusRecorder {
  public:
    struct Call {
        QString path;
        QString member; ///< "interface.method"
        QVariantList arguments;
    };
    enum class Answer {
        Reply, ///< as the real service answers
        Error, ///< an error reply (a service that does not do it)
        Late,  ///< held back until sendLate
    };

    BusRecorder();
    ~BusRecorder();
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    /// Takes a service's name on the bus.
    bool own(const QString& service);
    /// How "interface.method" is answered; Reply where nothing was said.
    void answer(const QString& member, Answer how);
    /// Sends the replies held back.
    void sendLate();
    /// Returns once every message the program has sent so far on its own
    /// session bus connection has reached the recorder (a bus delivers a
    /// connection's messages in order).
    void flush();
    QList<Call> calls() const;
    /// The calls' "interface.method" names, in order.
    QStringList members() const;
    /// The values the recorder handed out as screen saver cookies.
    QList<uint> cookies() const;
    /// The request handles the recorder handed out from the portal.
    QStringList portalHandles() const;

    QDBusConnection connection() const { return m_bus; }

    class Node;

  private:
    QDBusConnection m_bus;
    std::unique_ptr<Node> m_node;
};

} // namespace octest
