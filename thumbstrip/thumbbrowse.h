// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thumbnail strip: a vertical strip of rows, one a picture, each with the
// picture stretched to a fixed size, then its caption, size and date, on rows
// that alternate between a light and a dark colour, with a scroll bar at the
// right once the rows are taller than the control. The host fills it through
// Cls and AddThumb and hears of a click on a row through ThumbClick.
//
//   ThumbBrowse (own background; 3-pixel band at the left)
//   +-- picThumbPane   all rows; moves up and down behind the control's edges
//   +-- VScroll        18 pixels wide at the right, shown once rows overflow

#include "decodeahead.h"
#include "propbag.h"
#include "syscolor.h"
#include "thumbentry.h"
#include "thumbpane.h"
#include <QHelpEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <memory>

namespace oc {

class ThumbBrowse : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ThumbWidth READ ThumbWidth WRITE setThumbWidth)
    Q_PROPERTY(int ThumbHeight READ ThumbHeight WRITE setThumbHeight)
    Q_PROPERTY(int ThumbBorder READ ThumbBorder WRITE setThumbBorder)
    Q_PROPERTY(uint BackColor READ BackColor)
    Q_PROPERTY(uint ColorLight READ ColorLight WRITE setColorLight)
    Q_PROPERTY(uint ColorDark READ ColorDark WRITE setColorDark)

  public:
    /// Creation: the entry list holds only the placeholder, no rows, the
    /// scroll bar hidden with Min 0 and Max 1. The designer properties start
    /// at a new strip's values; the host then runs InitProperties (a strip it
    /// places anew) or ReadProperties (one it loads from its form data).
    explicit ThumbBrowse(QWidget* parent = nullptr);

    /// Appends an entry and draws its row below the others; yields to
    /// pending events before it returns. Every step runs with errors ignored:
    /// a picture that cannot be drawn leaves its row with texts only.
    void AddThumb(const QString& psPath, const QString& psCaption, const std::int32_t& plSize,
                  const double& pdDate);
    /// "Returns a handle (from Microsoft Windows) to the object's device context."
    /// Here the drawable of the control's own window, which is its window id
    /// (asking for it gives the control a native window of its own).
    std::int32_t hDC();
    /// "Returns a handle (from Microsoft Windows) to an object's window."
    /// The control's own window, never the pane's.
    std::int32_t hWnd();
    /// "Forces a complete repaint of a object."
    void Refresh();
    std::int32_t ThumbWidth() const { return m_ThumbWidth; }
    void setThumbWidth(std::int32_t New_ThumbWidth);
    std::int32_t ThumbHeight() const { return m_ThumbHeight; }
    void setThumbHeight(std::int32_t New_ThumbHeight);
    std::int32_t ThumbBorder() const { return m_ThumbBorder; }
    void setThumbBorder(std::int32_t New_ThumbBorder);
    /// "Returns/sets the background color used to display text and graphics in
    /// an object." It answers the pane's background, which nothing changes,
    /// not the control's own (stored) background.
    OleColor BackColor() const;
    /// "Clears graphics and text generated at run time from a Form, Image, or
    /// PictureBox." Every row and entry goes; the row colours run on.
    void Cls();
    /// "The light color to use for each row."
    OleColor ColorLight() const { return m_ColorLight; }
    void setColorLight(OleColor New_ColorLight);
    /// "The dark color to use for each row."
    OleColor ColorDark() const { return m_ColorDark; }
    void setColorDark(OleColor New_ColorDark);

    /// A strip newly placed on a host: the five properties at their defaults,
    /// the control's own background left at its first colour.
    void InitProperties();
    /// A strip its host loads: the six stored values, each applied as it is read.
    void ReadProperties(const PropBag& PropBag);
    /// The six values, those equal to their defaults left out.
    void WriteProperties(PropBag& PropBag) const;

    /// The control's own background, the one the form data keeps.
    OleColor ownBackColor() const { return m_ownBackColor; }

    /// The entry list: 0 is the placeholder, rows are 1 up to upperBound().
    int upperBound() const { return int(m_entries->size()) - 1; }
    const ThumbEntry& entry(int index) const { return m_entries->at(std::size_t(index)); }
    std::int32_t RunningHeight() const { return m_RunningHeight; }
    OleColor LastRowColor() const { return m_LastRowColor; }

    /// The paths the host is about to add, in the order it will add them:
    /// their pictures are made ahead, on every core, while the rows are added
    /// one by one. Cls, endThumbs and the next call drop what is pending.
    void expectThumbs(const QStringList& psPaths);
    /// The host adds no more of the expected rows.
    void endThumbs();
    /// Threads that make pictures ahead (one per core unless set); 0 makes
    /// every row's picture when the row is added.
    void setDecodeThreads(int threads);
    int decodeThreads() const;
    /// Pictures made ahead and not yet drawn.
    int decodedAhead() const;

    double WidthTwips() const;
    double HeightTwips() const;

    ThumbPane* const picThumbPane;
    QScrollBar* const VScroll;

  Q_SIGNALS:
    // The control's events, in this order; every argument is passed by
    // reference, so what a handler changes is what the pane's event, or the
    // stored entry, ends with.
    void Click();
    void Change();
    void DblClick();
    void KeyDown(std::int16_t& KeyCode, std::int16_t& Shift);
    void KeyPress(std::int16_t& KeyAscii);
    void KeyUp(std::int16_t& KeyCode, std::int16_t& Shift);
    void Resize();
    /// "This event fires when a thumbnail is clicked. The Width,Height,Planes
    /// and Colors parameters will only be returned for bitmaps. Otherwise
    /// those fields will be 0. " The texts and numbers are the stored entry's
    /// own fields; a change to Index is not kept.
    void ThumbClick(std::int32_t& Index, QString& ThumbPath, QString& ThumbCaption,
                    std::int32_t& ThumbSize, double& ThumbDate, std::int32_t& Width,
                    std::int32_t& Height, std::int32_t& Planes, std::int32_t& Colors);
    void MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void MouseUp(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void Scroll();

    /// A designer property changed (its name): the host's form data must be
    /// written again.
    void propertyChanged(const QString& name);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void connectEvents();
    QSize thumbDeviceSize() const;
    void layoutPass();
    void setOwnBackColor(OleColor c);

    void showRowTip(const QHelpEvent& e);
    void picThumbPaneMouseUp(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void VScrollChange();

    using EntryList = std::deque<ThumbEntry>;
    // Shared so that a ThumbClick handler's references stay valid even when
    // the handler clears the strip; a deque so that adding rows never moves them.
    std::shared_ptr<EntryList> m_entries;
    std::int32_t m_ThumbWidth = 80;
    std::int32_t m_ThumbHeight = 60;
    std::int32_t m_ThumbBorder = 10;
    OleColor m_ColorLight = 0xFFFFFF;
    OleColor m_ColorDark = 0xE0E0E0;
    std::int32_t m_RunningHeight = 0;
    OleColor m_LastRowColor = 0;
    OleColor m_ownBackColor = 0x00C0C0C0;
    DecodeAhead* m_ahead = nullptr;
    std::uint64_t m_clsCount = 0;
    QTimer m_scrollRedraw;
};

} // namespace oc
