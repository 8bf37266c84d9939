// SPDX-License-Identifier: GPL-3.0-or-later
#include "listkeys.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace oc {

namespace {

// Filters the keys of an item view before the view sees them. Left and Right are sent on as Up and
// Down, and with type-ahead a printable key goes to search(), which moves the current entry.
// search() keeps the text typed so far and the time of the last key between calls, so quick
// letters add up and a pause starts afresh. Other events pass through untouched.
class OneColumnKeys : public QObject {
  public:
    OneColumnKeys(QAbstractItemView* view, bool typeAhead)
        : QObject(view), m_view(view), m_typeAhead(typeAhead)
    {
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_view) return false;
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            QKeyEvent step(key->type(), key->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                           key->modifiers(), QString(), key->isAutoRepeat(), key->count());
            // The new event comes through this filter too, but as Up or Down it falls through to
            // the view, so this does not recurse further.
            QCoreApplication::sendEvent(m_view, &step);
            // If the view ignored the step, the original key stays unaccepted and can go on to the
            // parent widget.
            e->setAccepted(step.isAccepted());
            return true;
        }
        if (m_typeAhead && e->type() == QEvent::KeyPress && isTyped(*key)) {
            search(key->text());
            e->accept();
            return true;
        }
        return false;
    }

  private:
    static bool isTyped(const QKeyEvent& key)
    {
        // Space keeps its own meaning (it ticks an entry in a list of many).
        const QString text = key.text();
        // Shift is not excluded, so capitals count as typed.
        return !text.isEmpty() && text.at(0).isPrint() && text.at(0) != ' ' &&
               !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }

    void search(const QString& typed)
    {
        QAbstractItemModel* model = m_view->model();
        const int rows = model ? model->rowCount(m_view->rootIndex()) : 0;
        // Without rows there is nothing to find, and the modulo below would divide by zero.
        if (rows == 0) return;
        const bool fresh =
            !m_time.isValid() || m_time.elapsed() >= QApplication::keyboardInputInterval();
        // Restarted at each key, so the interval runs between two letters, not from the first one.
        m_time.start();
        m_typed = fresh ? typed : m_typed + typed;
        // One letter, or the same one again and again, goes on to the next
        // entry with it; a longer text may stay on the current entry.
        const bool oneLetter = m_typed.count(m_typed.front()) == m_typed.size();
        const QString wanted = oneLetter ? m_typed.left(1) : m_typed;
        const QModelIndex current = m_view->currentIndex();
        const int from = current.isValid() ? current.row() + (oneLetter ? 1 : 0) : 0;
        for (int k = 0; k < rows; ++k) {
            // The search wraps: with the last of 5 rows current, one letter gives from = 5, and
            // the first row looked at is 0.
            const QModelIndex at = model->index((from + k) % rows, 0, m_view->rootIndex());
            if (at.data(Qt::DisplayRole).toString().startsWith(wanted, Qt::CaseInsensitive)) {
                if (at != current) m_view->setCurrentIndex(at);
                m_view->scrollTo(at);
                return;
            }
        }
    }

    QAbstractItemView* m_view;
    bool m_typeAhead;
    QString m_typed;
    QElapsedTimer m_time;
};

} // namespace

void oneColumnKeys(QAbstractItemView* view, bool typeAhead)
{
    // The view is the filter's parent, so the filter is deleted with it.
    view->installEventFilter(new OneColumnKeys(view, typeAhead));
}

} // namespace oc
