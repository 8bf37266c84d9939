// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program window with the classic life cycle: loaded hidden on first
// reference (its load step runs once), shown and hidden, a close request that
// it may refuse, and an unload step. The registry (Windows) keeps the loaded
// windows in load order. A window object is destroyed when it unloads, so
// state that must outlive an unload lives outside it.

#include <QList>
#include <QMainWindow>
#include <functional>
#include <typeindex>
#include <vector>

namespace oc {

enum class UnloadReason { User, Code };

class Window : public QMainWindow {
    Q_OBJECT
  public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    /// The load step; runs once, right after the window is first referenced.
    virtual void LoadStep() {}
    /// Runs each time the window becomes the program's active window: after
    /// another of its windows was active, or after it was hidden. Focus coming
    /// back to the same window (from another program or a message box) does
    /// not run it.
    virtual void ActivateStep() {}
    /// Asked before an unload; return false to refuse it.
    virtual bool QueryUnload(UnloadReason) { return true; }
    /// Runs when the unload goes ahead, before the window goes.
    virtual void UnloadStep() {}

    /// Show, loading first if needed: the first show of a window centres it on
    /// the screen (or maximises it, see setFirstShowMaximized; such a window
    /// takes its own size, centred, the first time it leaves the maximised
    /// state).
    void Show();
    void Hide();
    bool Visible() const { return isVisible(); }
    void setFirstShowMaximized(bool on) { m_firstMaximized = on; }

    /// The client area: everything below the menu bar. Positions in twips are
    /// relative to it.
    QWidget* client() const { return m_client; }
    void setClientSizeTwips(double width, double height, bool fixed);
    /// A fixed border: the title bar keeps its close button only, with no
    /// minimise and no maximise button (the size is fixed by
    /// setClientSizeTwips). A dialog's window has no task bar entry either.
    enum class FixedBorder { Single, Dialog };
    void setFixedBorder(FixedBorder border);

    double LeftTwips() const;
    double TopTwips() const;
    double WidthTwips() const;
    double HeightTwips() const;
    bool Minimized() const { return isMinimized(); }

    bool hiddenDuringLoad() const { return m_hiddenDuringLoad; }

    /// Runs then once the window has been drawn for the first time and that
    /// drawing has reached the screen (at once, queued, when it already has):
    /// slow work such as a large picture's decode must not keep a freshly
    /// shown window black.
    void afterFirstPaint(std::function<void()> then);
    bool painted() const { return m_painted; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    friend class Windows;
    QWidget* m_client;
    bool m_firstMaximized = false;
    /// The size it had before it was first shown maximised, owed to it when
    /// it first leaves that state; invalid once paid.
    QSize m_normalSize;
    bool m_shownOnce = false;
    bool m_loading = false;
    bool m_hiddenDuringLoad = false;
    bool m_painted = false;
    std::vector<std::function<void()>> m_afterPaint;
};

/// The registry of loaded windows.
class Windows {
  public:
    /// The loaded window of type W, loading it hidden (and running its load step) if needed.
    template <class W> static W* get()
    {
        if (W* w = find<W>()) return w;
        auto* w = new W();
        load(w);
        return w;
    }
    template <class W> static W* find()
    {
        for (Window* w : loaded())
            if (auto* t = dynamic_cast<W*>(w)) return t;
        return nullptr;
    }
    template <class W> static bool isLoaded() { return find<W>() != nullptr; }

    /// Loads the start-up window and shows it unless its load step hid it.
    template <class W> static W* startUp()
    {
        W* w = get<W>();
        if (!w->hiddenDuringLoad() && !programEndedFlag()) w->Show();
        return w;
    }

    /// In load order.
    static const QList<Window*>& loaded();
    /// Asks the window (QueryUnload), runs its unload step and removes it.
    /// Returns false when it refused or the program ended meanwhile. When the
    /// last window has gone the event loop ends (or services().lastWindowGone runs).
    static bool unload(Window* w, UnloadReason reason = UnloadReason::Code);
    /// Destroys every loaded window without any of their steps (tests, program end).
    static void destroyAll();

  private:
    static void load(Window* w);
    static bool programEndedFlag();
};

} // namespace oc
