// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "twips.h"
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace oc {

void setBackColor(QWidget* w, OleColor c)
{
    QPalette pal = w->palette();
    const QColor q = toQColor(c);
    pal.setColor(QPalette::Window, q);
    pal.setColor(QPalette::Base, q);
    pal.setColor(QPalette::Button, q);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget* w, OleColor c)
{
    QPalette pal = w->palette();
    const QColor q = toQColor(c);
    pal.setColor(QPalette::WindowText, q);
    pal.setColor(QPalette::Text, q);
    pal.setColor(QPalette::ButtonText, q);
    w->setPalette(pal);
}

QFont classicWindowFont()
{
    return classicFont("MS Sans Serif", 8.25);
}

QString classicFace(const QString& family)
{
    // One face each, from the one font package the programs depend on: the
    // fixed layouts were checked with exactly these, and fontconfig's own
    // choice for a missing name differs from desktop to desktop.
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("MS Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return family;
}

namespace {
// The classic names also stand for their faces where a font is asked for by
// name outside the layouts (rich text, a style sheet).
void installClassicFaces()
{
    for (const char* name : {"MS Sans Serif", "MS Serif"}) {
        const QString family = QString::fromLatin1(name);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitution(family, classicFace(family));
    }
}
} // namespace

QFont classicFont(const QString& family, double points, bool bold, bool underline)
{
    static const bool installed = (installClassicFaces(), true);
    Q_UNUSED(installed);
    const QString face = classicFace(family);
    QFont f(face);
    f.setFamilies({face});
    const bool serif =
        family.contains(QLatin1String("Serif")) && !family.contains(QLatin1String("Sans"));
    f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

bool isDarkPalette(const QPalette& p)
{
    return p.color(QPalette::Window).lightnessF() < p.color(QPalette::WindowText).lightnessF();
}

namespace {
constexpr double kReadable = 4.5;

// The colour nearest to `wanted` that reads on `back`: mixed step by step
// with whichever of black and white stands further from the background.
QColor readableOn(const QColor& wanted, const QColor& back)
{
    if (contrastRatio(wanted, back) >= kReadable) return wanted;
    const QColor end = contrastRatio(Qt::white, back) >= contrastRatio(Qt::black, back)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    for (int step = 1; step <= 10; ++step) {
        const double t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(float(wanted.redF() * (1 - t) + end.redF() * t),
                                              float(wanted.greenF() * (1 - t) + end.greenF() * t),
                                              float(wanted.blueF() * (1 - t) + end.blueF() * t));
        if (contrastRatio(mixed, back) >= kReadable) return mixed;
    }
    return end;
}
} // namespace

void keepTextReadable(QWidget* w)
{
    const QPalette app = QApplication::palette(w);
    if (!isDarkPalette(app)) return;
    struct Pair {
        QPalette::ColorRole text, back;
    };
    static constexpr Pair pairs[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button}, {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Link, QPalette::Base},         {QPalette::LinkVisited, QPalette::Base},
    };
    QPalette pal = w->palette();
    bool changed = false;
    // A disabled control's text is greyed on purpose, and not to be read.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        for (const Pair& p : pairs) {
            const QColor back = pal.color(g, p.back);
            if (contrastRatio(pal.color(g, p.text), back) >= kReadable) continue;
            const bool link = p.text == QPalette::Link || p.text == QPalette::LinkVisited;
            // A link keeps its own hue; a text takes the palette's text colour.
            const QColor wanted = link ? pal.color(g, p.text) : app.color(g, p.text);
            pal.setColor(g, p.text, readableOn(wanted, back));
            changed = true;
        }
    }
    if (changed) w->setPalette(pal);
}

void setFittedText(QLabel* label, const QString& text)
{
    label->setText(text);
    QFont font = label->font();
    font.setStretch(QFont::Unstretched);
    // Kept a little clear of a frame: text touching its border reads as cut.
    const int clear = label->frameWidth() > 0 ? 2 : 0;
    const int room = label->contentsRect().width() - 2 * (label->margin() + clear) -
                     std::max(0, label->indent());
    const auto widest = [&text](const QFont& f) {
        const QFontMetrics fm(f);
        int w = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    const int needed = widest(font);
    if (needed > room && room > 0) {
        // Narrowed no further than half: past that a text is better cut.
        int stretch = std::max(50, room * 100 / needed);
        font.setStretch(stretch);
        while (stretch > 50 && widest(font) > room)
            font.setStretch(--stretch);
    }
    label->setFont(font);
}

CheckBox::CheckBox(QWidget* parent) : CheckBox(QString(), parent) {}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::Click);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBox::setValue(int v)
{
    if (v == 2) setTristate(true);
    setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

LineControl::LineControl(QWidget* parent, double x1, double y1, double x2, double y2,
                         OleColor color, int widthPx)
    : QWidget(parent), m_color(toQColor(color)), m_width(std::max(1, widthPx))
{
    const QPoint a(twipsToPx(x1), twipsToPx(y1));
    const QPoint b(twipsToPx(x2), twipsToPx(y2));
    const int pad = m_width;
    const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
    setGeometry(box);
    m_a = a - box.topLeft();
    m_b = b - box.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(m_color, m_width));
    p.drawLine(m_a, m_b);
}

} // namespace oc
