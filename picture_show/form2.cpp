// SPDX-License-Identifier: GPL-3.0-or-later
#include "form2.h"
#include "controls.h"
#include "events.h"
#include "form1.h"
#include "inputcodes.h"
#include "layouttable.h"
#include "showawake.h"
#include "showpicture.h"
#include "showrules.h"
#include "showstore.h"
#include "timer.h"
#include "twips.h"
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

// The controls only: the show's state lives apart, since it outlives the window.
struct Form2::Private {
    oc::Timer* Timer1 = nullptr;
    /// Hides the pointer once the mouse has been still for a second.
    oc::Timer* PointerTimer = nullptr;
    QPoint lastPointer{-1, -1};
    QLabel* Label1 = nullptr;
    ShowPicture* Image1 = nullptr;
    /// Nobody touches a key during the show, pauses included: the desktop
    /// must not take it for an idle session.
    std::unique_ptr<oc::ScreenAwake> awake;
};

Form2::Form2() : d(std::make_unique<Private>())
{
    setObjectName("Form2");
    setWindowTitle("Form2");
    // No border, and no entry in the task bar: task bars list no tool windows.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    oc::setBackColor(this, 0x00000000);
    oc::setBackColor(client(), 0x00000000);
    setClientSizeTwips(8100, 5775, false);

    // Black, no border, covering the screen once shown:
    //   +----------------------------------+
    //   | Label1 (the path)                |
    //   |          +--------+              |
    //   |          | Image1 |              |
    //   |          +--------+              |
    //   +----------------------------------+
    // The path stays readable where a picture reaches the corner, so the
    // label is kept above the picture made after it.
    using oc::kind;
    constexpr oc::FontSpec sansBold{"MS Sans Serif", 9.75, true};
    constexpr oc::OleColor yellow = 0x0000FFFF;
    // clang-format off
    oc::buildControls(client(), {
    // name    kind             in       left   top width height caption        font      back         fore         state
    {"Timer1", kind(d->Timer1), nullptr,   0,    0,    0,     0, nullptr,       {},       oc::NoColor, oc::NoColor, oc::Shown,
        [this] { d->Timer1->setInterval(5000); d->Timer1->setEnabled(true); }},
    {"Label1", kind(d->Label1), nullptr, 840, 4200, 1275,   240, "Please Wait", sansBold, oc::NoColor, yellow,      oc::OnTop},
    {"Image1", kind(d->Image1), nullptr, 120,  120, 3495, 1695},
    });
    // clang-format on

    d->PointerTimer = new oc::Timer(this);
    d->PointerTimer->setObjectName("PointerTimer");
    d->PointerTimer->setInterval(1000);
    // Moves over any of the window's parts count, and the parts do not track
    // the mouse themselves: the program's own filter sees every move.
    qApp->installEventFilter(this);
    connectEvents();
}

Form2::~Form2()
{
    qApp->removeEventFilter(this);
}

void Form2::connectEvents()
{
    connect(d->Timer1, &oc::Timer::Tick, this, &Form2::Timer1Tick);
    connect(d->PointerTimer, &oc::Timer::Tick, this, &Form2::hidePointer);
    connect(d->Image1, &ShowPicture::MouseUp, this, &Form2::Image1MouseUp);
    // The label answers no mouse button, and a release over it must not reach
    // the background behind it.
    d->Label1->installEventFilter(this);
}

double Form2::ScaleWidth() const
{
    return oc::pxToTwips(client()->width());
}
double Form2::ScaleHeight() const
{
    return oc::pxToTwips(client()->height());
}

void Form2::LoadStep()
{
    ShowState& st = showState();
    Form1* editor = oc::Windows::get<Form1>();
    editor->Hide();
    st.PauseShow = false;
    d->Label1->move(0, 0);
    if (!editor->showsFileName()) d->Label1->hide();

    d->Timer1->setEnabled(false);
    d->Timer1->setInterval(ShowStore::readDelaySeconds() * 1000);
    d->Timer1->setEnabled(true);

    st.PictureCount = ShowStore::readHowMany();
    st.NextPicture = 1;

    // Top left of the editor's screen, covering it: full screen where a window
    // manager honours that, and the screen's own geometry where none does.
    QScreen* screen = editor->screen() ? editor->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    d->PointerTimer->setEnabled(true);
    d->awake = oc::keepScreenAwake(this, "A picture show is running");
}

void Form2::hidePointer()
{
    d->PointerTimer->setEnabled(false);
    setCursor(Qt::BlankCursor);
}

void Form2::pointerMoved(const QPoint& globalPos)
{
    // A pointer that changes its look may be told of a move to where it stands.
    if (globalPos == d->lastPointer) return;
    d->lastPointer = globalPos;
    unsetCursor();
    // Still for a second from now.
    d->PointerTimer->setEnabled(false);
    d->PointerTimer->setEnabled(true);
}

void Form2::UnloadStep()
{
    d->awake.reset();
    d->Timer1->setEnabled(false);
    oc::Windows::get<Form1>()->Show();
}

void Form2::setLabelText(const QString& text)
{
    d->Label1->setText(text);
    d->Label1->adjustSize();
}

void Form2::Timer1Tick()
{
    ShowState& st = showState();
    if (st.PauseShow) return;
    // Hidden until it stands at its new place, so a new picture is never seen
    // at the old one's place or size.
    d->Image1->hide();
    st.CurrentPicture = ShowStore::readEntry(st.NextPicture);
    // An entry that names no picture the loader can read ("0" for a missing
    // entry, "" after a clear, a file moved or damaged) leaves the screen
    // black with its text in the label, and the show goes on.
    // A picture larger than the screen is shown whole, reduced to fit.
    const bool loaded = d->Image1->setPictureFile(st.CurrentPicture, client()->size());
    setLabelText(st.CurrentPicture);
    if (loaded) {
        const auto place = showrules::centredPlace(
            ScaleWidth(), ScaleHeight(), d->Image1->WidthTwips(), d->Image1->HeightTwips());
        d->Image1->move(oc::twipsToPx(place.left), oc::twipsToPx(place.top));
        if (d->Image1->decodeVisiblePart()) d->Image1->show();
    }
    st.NextPicture = std::int64_t(st.NextPicture) + 1 > st.PictureCount ? 1 : st.NextPicture + 1;
    oc::DoEvents();
}

void Form2::ButtonUp(int button)
{
    ShowState& st = showState();
    if (button == 1) {
        oc::Windows::unload(this);
    } else if (button == 2) {
        if (!st.PauseShow) {
            setLabelText("Paused on " + st.CurrentPicture);
            st.PauseShow = true;
        } else {
            setLabelText("Resumeing on " + st.CurrentPicture);
            st.PauseShow = false;
        }
    }
}

void Form2::Form2MouseUp(int button, int, float, float)
{
    ButtonUp(button);
}
void Form2::Image1MouseUp(int button, int, float, float)
{
    ButtonUp(button);
}
void Form2::Form2KeyPress(QChar)
{
    oc::Windows::unload(this);
}

void Form2::mouseReleaseEvent(QMouseEvent* e)
{
    Form2MouseUp(oc::classicButton(e->button()), oc::classicShift(e->modifiers()),
                 float(oc::pxToTwips(e->position().x())), float(oc::pxToTwips(e->position().y())));
}

void Form2::keyPressEvent(QKeyEvent* e)
{
    // Only a key that types a character: arrows, function keys and modifiers
    // alone type nothing.
    if (e->text().isEmpty()) {
        oc::Window::keyPressEvent(e);
        return;
    }
    Form2KeyPress(e->text().at(0));
}

bool Form2::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseMove && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        pointerMoved(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    if (watched == d->Label1) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return oc::Window::eventFilter(watched, e);
}
