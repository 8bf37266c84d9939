// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the screen awake: the desktop's services asked in their order,
// each hold given back when it ends, also when the answer comes only after
// that. The services are played by the test on a bus of its own.
#include "busrecorder.h"
#include "screenawake.h"
#include "testcase.h"
#include <QDBusObjectPath>
#include <QTest>
#include <optional>

using octest::BusRecorder;
using Answer = BusRecorder::Answer;

// Needed for AwakeBy to be a test data column; it must come before the first addColumn or QFETCH
// of that type.
Q_DECLARE_METATYPE(oc::AwakeBy)

namespace {

// The first two are bus names for the test to own. The others are interface and method joined by a
// dot, the form in which BusRecorder lists the calls it received.
const QString screenSaver = "org.freedesktop.ScreenSaver";
const QString portal = "org.freedesktop.portal.Desktop";
const QString ssInhibit = "org.freedesktop.ScreenSaver.Inhibit";
const QString ssUnInhibit = "org.freedesktop.ScreenSaver.UnInhibit";
const QString portalInhibit = "org.freedesktop.portal.Inhibit.Inhibit";
const QString requestClose = "org.freedesktop.portal.Request.Close";

// The two texts are compared word for word with the arguments that reach the services, so a change
// here needs the same change in the checks below.
oc::AwakeRequest request()
{
    oc::AwakeRequest r;
    r.application = "Picturade";
    r.reason = "A picture show is running";
    return r;
}

/// Waits until the bus has answered and the hold has settled.
bool settled(const oc::ScreenAwake& hold)
{
    // Gives false if the hold is still asking after five seconds, so the caller's QVERIFY fails
    // instead of hanging.
    return QTest::qWaitFor([&] { return hold.by() != oc::AwakeBy::Asking; }, 5000);
}

/// Lets the bus deliver what is on its way, so that a call that should not
/// come has had its chance.
void letTheBusRun()
{
    QTest::qWait(300);
}

} // namespace

// Each hold lives in a std::optional, so a test can end it with reset() at a chosen moment and
// then watch what arrives on the bus.
class TestScreenAwake : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the other tests, which could only time out without a
        // bus.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "runs on a session bus of its own (dbus-run-session)");
    }

    void theFirstServiceThatTakesItHoldsUntilTheEnd_data()
    {
        // "absent": the name is not on the bus at all.
        QTest::addColumn<QString>("saver");
        QTest::addColumn<QString>("portalAnswer");
        QTest::addColumn<oc::AwakeBy>("by");
        // The calls expected while the hold lasts, in order; givenBack is the one call that must
        // follow its end, or empty if nobody took it.
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("givenBack");
        QTest::newRow("screen saver service")
            << "reply"
            << "reply" << oc::AwakeBy::ScreenSaver << QStringList{ssInhibit} << ssUnInhibit;
        QTest::newRow("only the screen saver service")
            << "reply"
            << "absent" << oc::AwakeBy::ScreenSaver << QStringList{ssInhibit} << ssUnInhibit;
        // A refusal passes the request on: the screen saver is asked first and answers with an
        // error, then the portal is asked and takes it.
        QTest::newRow("screen saver refuses, the portal takes it")
            << "error"
            << "reply" << oc::AwakeBy::Portal << QStringList{ssInhibit, portalInhibit}
            << requestClose;
        QTest::newRow("only the portal")
            << "absent"
            << "reply" << oc::AwakeBy::Portal << QStringList{portalInhibit} << requestClose;
        QTest::newRow("both refuse") << "error"
                                     << "error" << oc::AwakeBy::Nothing
                                     << QStringList{ssInhibit, portalInhibit} << QString();
        // A service that is not on the bus is not called at all, so the list stays empty, unlike
        // in the row above where both are asked.
        QTest::newRow("neither on the bus")
            << "absent"
            << "absent" << oc::AwakeBy::Nothing << QStringList{} << QString();
    }
    void theFirstServiceThatTakesItHoldsUntilTheEnd()
    {
        QFETCH(QString, saver);
        QFETCH(QString, portalAnswer);
        QFETCH(oc::AwakeBy, by);
        QFETCH(QStringList, asked);
        QFETCH(QString, givenBack);
        BusRecorder bus;
        // The names and answers must be in place before the hold is made, since it starts asking
        // as soon as it exists. "reply" needs no setting, being what the recorder does by default.
        if (saver != "absent") QVERIFY(bus.own(screenSaver));
        if (portalAnswer != "absent") QVERIFY(bus.own(portal));
        if (saver == "error") bus.answer(ssInhibit, Answer::Error);
        if (portalAnswer == "error") bus.answer(portalInhibit, Answer::Error);

        std::optional<oc::ScreenAwake> hold;
        hold.emplace(request());
        QVERIFY(settled(*hold));
        QCOMPARE(hold->by(), by);
        // A settled hold says nothing about calls still under way, such as a needless one to the
        // portal, so the bus gets time before the list is compared.
        letTheBusRun();
        // Held, and nothing given back while the show runs.
        QCOMPARE(bus.members(), asked);
        const QList<BusRecorder::Call> calls = bus.calls();
        for (const BusRecorder::Call& c : calls) {
            if (c.member == ssInhibit) {
                QCOMPARE(c.path, QString("/org/freedesktop/ScreenSaver"));
                QCOMPARE(c.arguments, (QVariantList{"Picturade", "A picture show is running"}));
            } else if (c.member == portalInhibit) {
                QCOMPARE(c.path, QString("/org/freedesktop/portal/desktop"));
                QCOMPARE(c.arguments.size(), 3);
                QCOMPARE(c.arguments.at(0).toString(), QString());
                // The portal's "idle" flag alone: suspending or logging out
                // stays the user's to do.
                QCOMPARE(c.arguments.at(1).toUInt(), 8u);
                const QVariantMap options = c.arguments.at(2).toMap();
                QCOMPARE(options.value("reason").toString(), QString("A picture show is running"));
                // Only its presence is checked, as the hold chooses the token itself.
                QVERIFY(!options.value("handle_token").toString().isEmpty());
            }
        }

        hold.reset();
        QStringList after = asked;
        if (!givenBack.isEmpty()) {
            after.append(givenBack);
            // The call arrives some time after reset() returns, so the comparison is repeated
            // until it holds or times out.
            QTRY_COMPARE(bus.members(), after);
        }
        // A second look after a pause catches a hold given back twice, or given back although no
        // service took it.
        letTheBusRun();
        QCOMPARE(bus.members(), after);
        // The two services identify a hold differently: the screen saver takes back the cookie it
        // handed out, while the portal's request is closed by a call on its own object path. Hence
        // arguments are compared in one case and the path in the other.
        if (givenBack == ssUnInhibit) {
            QCOMPARE(bus.cookies().size(), 1);
            QCOMPARE(bus.calls().last().arguments, QVariantList{bus.cookies().first()});
        } else if (givenBack == requestClose) {
            QCOMPARE(bus.portalHandles().size(), 1);
            QCOMPARE(bus.calls().last().path, bus.portalHandles().first());
        }
    }

    // A show ended before the desktop answered still gives the screen back.
    void anAnswerAfterTheEndIsGivenBack_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("inhibit");
        QTest::addColumn<QString>("givenBack");
        QTest::newRow("screen saver service") << screenSaver << ssInhibit << ssUnInhibit;
        QTest::newRow("portal") << portal << portalInhibit << requestClose;
    }
    void anAnswerAfterTheEndIsGivenBack()
    {
        QFETCH(QString, service);
        QFETCH(QString, inhibit);
        QFETCH(QString, givenBack);
        BusRecorder bus;
        QVERIFY(bus.own(service));
        // The recorder notes the call but keeps its answer back until sendLate().
        bus.answer(inhibit, Answer::Late);
        std::optional<oc::ScreenAwake> hold;
        hold.emplace(request());
        // The request must have reached the service before the hold ends, or the test would not
        // cover an answer still outstanding.
        QTRY_COMPARE(bus.members(), QStringList{inhibit});
        QCOMPARE(hold->by(), oc::AwakeBy::Asking);
        hold.reset();
        letTheBusRun();
        // Nothing can be given back yet: the cookie or handle comes only with the answer.
        QCOMPARE(bus.members(), QStringList{inhibit});
        bus.sendLate();
        // The hold is gone by now, so whatever receives the answer must outlive it and give the
        // screen back on its own.
        QTRY_COMPARE(bus.members(), (QStringList{inhibit, givenBack}));
        if (givenBack == ssUnInhibit)
            QCOMPARE(bus.calls().last().arguments, QVariantList{bus.cookies().first()});
        else
            QCOMPARE(bus.calls().last().path, bus.portalHandles().first());
    }

    // Each hold is its own: two shows at once, ended in either order.
    void holdsAreCountedApart()
    {
        BusRecorder bus;
        QVERIFY(bus.own(screenSaver));
        std::optional<oc::ScreenAwake> first, second;
        first.emplace(request());
        second.emplace(request());
        QVERIFY(settled(*first));
        QVERIFY(settled(*second));
        QCOMPARE(bus.cookies().size(), 2);
        // The checks below tell the holds apart by cookie, which works only if the cookies differ.
        QVERIFY(bus.cookies().at(0) != bus.cookies().at(1));
        // Ended in reverse order: the later hold must return the second cookie and leave the first
        // in force until its own end.
        second.reset();
        QTRY_COMPARE(bus.members().count(ssUnInhibit), 1);
        QCOMPARE(bus.calls().last().arguments, QVariantList{bus.cookies().at(1)});
        first.reset();
        QTRY_COMPARE(bus.members().count(ssUnInhibit), 2);
        QCOMPARE(bus.calls().last().arguments, QVariantList{bus.cookies().at(0)});
    }
};

QTEST_GUILESS_MAIN(TestScreenAwake)
#include "tst_screenawake.moc"
