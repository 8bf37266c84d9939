// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist.h"
#include "collation.h"
#include "filedrag.h"
#include "folderlisting.h"
#include "folderwatch.h"
#include "inputcodes.h"
#include "listkeys.h"
#include "volumes.h"
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringListModel>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace oc {

namespace {

inline bool sameFolded(QChar a, QChar b)
{
    const char16_t x = a.unicode(), y = b.unicode();
    if (x == y) return true;
    if (x < 128 && y < 128)
        return (x | 0x20) == (y | 0x20) && ((x | 0x20) >= u'a' && (x | 0x20) <= u'z');
    return a.toCaseFolded() == b.toCaseFolded();
}

// Case-blind wildcard match of the whole name: "*" any run, "?" one character.
bool wildMatch(const QChar* n, qsizetype nl, const QChar* p, qsizetype pl)
{
    qsizetype ni = 0, pi = 0, starP = -1, starN = 0;
    while (ni < nl) {
        if (pi < pl && (p[pi] == '?' || sameFolded(p[pi], n[ni]))) {
            ++ni;
            ++pi;
        } else if (pi < pl && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < pl && p[pi] == '*')
        ++pi;
    return pi == pl;
}

int compareDigits(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    qsizetype si = i, sj = j;
    while (si < a.size() && a[si] == '0')
        ++si;
    while (sj < b.size() && b[sj] == '0')
        ++sj;
    qsizetype ei = si, ej = sj;
    while (ei < a.size() && a[ei].isDigit())
        ++ei;
    while (ej < b.size() && b[ej].isDigit())
        ++ej;
    const qsizetype la = ei - si, lb = ej - sj;
    int r = 0;
    if (la != lb) {
        r = la < lb ? -1 : 1;
    } else {
        for (qsizetype k = 0; k < la; ++k) {
            if (a[si + k] != b[sj + k]) {
                r = a[si + k] < b[sj + k] ? -1 : 1;
                break;
            }
        }
    }
    i = ei;
    j = ej;
    return r;
}

} // namespace

namespace {
inline char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
} // namespace

bool naturalLess(const QString& a, const QString& b)
{
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    qsizetype i = 0, j = 0;
    const qsizetype na = a.size(), nb = b.size();
    while (i < na && j < nb) {
        const char16_t ca = pa[i].unicode(), cb = pb[j].unicode();
        const bool da = ca >= u'0' && ca <= u'9', db = cb >= u'0' && cb <= u'9';
        if (da && db) {
            const int r = compareDigits(a, i, b, j);
            if (r != 0) return r < 0;
            continue;
        }
        // Most names are ASCII: fold those cheaply, the rest through Unicode.
        const char16_t fa = ca < 128 ? foldAscii(ca) : QChar(ca).toCaseFolded().unicode();
        const char16_t fb = cb < 128 ? foldAscii(cb) : QChar(cb).toCaseFolded().unicode();
        if (fa != fb) return fa < fb;
        ++i;
        ++j;
    }
    if ((na - i) != (nb - j)) return (na - i) < (nb - j);
    // Equal but for case or leading zeros: keep a stable, total order.
    return a < b;
}

namespace {

// A key whose plain code-unit order is naturalLess's order: letters folded as
// naturalLess folds them, and each run of digits (begun by an ASCII digit)
// written as '0', its length without leading zeros, then those digits. '0'
// stands below every other character but the digits, as a digit does.
void appendNaturalKey(std::u16string& key, const QString& name)
{
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = name[i].unicode();
        if (c >= u'0' && c <= u'9') {
            qsizetype s = i;
            while (s < n && name[s] == u'0')
                ++s;
            qsizetype e = s;
            while (e < n && name[e].isDigit())
                ++e;
            const quint32 len = quint32(e - s);
            key += u'0';
            key += char16_t(len >> 16);
            key += char16_t(len & 0xFFFF);
            key.append(reinterpret_cast<const char16_t*>(name.utf16()) + s, size_t(e - s));
            i = e;
            continue;
        }
        key += c < 128 ? foldAscii(c) : QChar(c).toCaseFolded().unicode();
        ++i;
    }
}

} // namespace

void naturalSort(QStringList& names)
{
    // Comparing whole keys is several times cheaper than naturalLess pair by
    // pair, which a list of 100,000 names feels; and with the keys side by
    // side in one block, no allocation a name.
    const size_t n = size_t(names.size());
    std::u16string keys;
    keys.reserve(n * 24);
    std::vector<std::pair<size_t, size_t>> at(n); // where each key starts, its length
    for (size_t i = 0; i < n; ++i) {
        const size_t start = keys.size();
        appendNaturalKey(keys, names.at(qsizetype(i)));
        at[i] = {start, keys.size() - start};
    }
    std::vector<qsizetype> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = qsizetype(i);
    const QStringView all(keys.data(), qsizetype(keys.size()));
    const QStringList& list = names;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const auto [sa, la] = at[size_t(a)];
        const auto [sb, lb] = at[size_t(b)];
        const int byKey =
            QtPrivate::compareStrings(all.mid(qsizetype(sa), qsizetype(la)),
                                      all.mid(qsizetype(sb), qsizetype(lb)), Qt::CaseSensitive);
        return byKey != 0 ? byKey < 0 : list.at(a) < list.at(b);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

QStringList FileList::splitPattern(const QString& pattern)
{
    QStringList out;
    for (const QString& part : pattern.split(';', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) out.append(p == "*.*" ? QStringLiteral("*") : p);
    }
    if (out.isEmpty()) out.append(QStringLiteral("*"));
    return out;
}

bool FileList::matchesPattern(const QString& name, const QStringList& patterns)
{
    for (const QString& p : patterns)
        if (p == "*" || wildMatch(name.constData(), name.size(), p.constData(), p.size()))
            return true;
    return false;
}

namespace {
QStringList matchingFiles(const std::vector<FolderEntry>& entries, const QStringList& patterns,
                          bool showHidden)
{
    QStringList names;
    for (const FolderEntry& e : entries) {
        if (e.kind != FolderEntry::File) continue;
        if (!showHidden && e.name.startsWith('.')) continue;
        if (FileList::matchesPattern(e.name, patterns)) names.append(e.name);
    }
    collateNames(names);
    return names;
}
} // namespace

QStringList FileList::listFolder(const QString& folder, const QStringList& patterns,
                                 bool showHidden, bool* ok)
{
    std::vector<FolderEntry> entries;
    const bool read = readFolderEntries(folder, &entries);
    if (ok) *ok = read;
    return matchingFiles(entries, patterns, showHidden);
}

FileList::FileList(QWidget* parent)
    : QListView(parent), m_model(new QStringListModel(this)), m_watch(new FolderWatch(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setAccessibleName(QStringLiteral("Files"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    oneColumnKeys(this);
    // A drag starts once the pointer has moved the desktop's drag distance
    // with the button held; a click stays a click.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    m_patterns = splitPattern(m_pattern);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FileList::onCurrentChanged);
    connect(m_watch, &FolderWatch::changed, this, &FileList::followDisk);
    // A fresh list stands on the process's current folder, but reading it
    // waits until it is needed: most lists are moved elsewhere at once, and
    // a start in a folder of many thousand files must not pay for them.
    m_path = QDir::cleanPath(QDir::currentPath());
}

const QStringList& FileList::entries() const
{
    if (m_unread) const_cast<FileList*>(this)->relist(m_path);
    return m_names;
}

void FileList::showEvent(QShowEvent* e)
{
    entries();
    QListView::showEvent(e);
}

int FileList::setPath(const QString& path)
{
    QString target = isSystemDriveText(path) ? QStringLiteral("/") : QDir::cleanPath(path);
    if (target.isEmpty()) return ErrPathNotFound;
    if (!volumeReady(volumeOf(target))) return ErrDeviceUnavailable;
    if (!QFileInfo(target).isDir()) return ErrPathNotFound;
    if (target == m_path) {
        entries();
        return 0;
    }
    if (!relist(target)) return ErrPathNotFound;
    Q_EMIT PathChange();
    return 0;
}

void FileList::setPattern(const QString& pattern)
{
    if (pattern == m_pattern) return;
    m_pattern = pattern;
    m_patterns = splitPattern(pattern);
    if (!m_unread) relist(m_path);
    Q_EMIT PatternChange();
}

void FileList::setShowHidden(bool on)
{
    if (on == m_showHidden) return;
    m_showHidden = on;
    if (!m_unread) relist(m_path);
}

void FileList::setMultiSelect(MultiSelectMode mode)
{
    setSelectionMode(mode == MultiSelectExtended ? QAbstractItemView::ExtendedSelection
                     : mode == MultiSelectSimple ? QAbstractItemView::MultiSelection
                                                 : QAbstractItemView::SingleSelection);
}

bool FileList::relist(const QString& path, bool fresh)
{
    const std::vector<FolderEntry>* entries = folderEntries(path, fresh);
    m_unread = false;
    if (!entries) return false;
    QStringList names = matchingFiles(*entries, m_patterns, m_showHidden);
    m_silent = true;
    m_path = path;
    m_names = std::move(names);
    m_model->setStringList(m_names);
    selectionModel()->clearCurrentIndex();
    m_silent = false;
    if (path != m_watch->folder()) {
        // What was held for the folder left behind is no news of this one.
        m_heldNames.clear();
        m_heldWhole = false;
    }
    if (m_followDisk) m_watch->watch(path);
    return true;
}

void FileList::setFollowDisk(bool on)
{
    m_followDisk = on;
    m_watch->watch(on && !m_unread ? m_path : QString());
}

FileList::FollowLater::FollowLater(FileList* list) : m_list(list)
{
    if (m_list) ++m_list->m_followLater;
}

FileList::FollowLater::~FollowLater()
{
    if (!m_list || --m_list->m_followLater > 0) return;
    FileList* list = m_list;
    const QStringList names = std::exchange(list->m_heldNames, {});
    const bool whole = std::exchange(list->m_heldWhole, false);
    if (whole || !names.isEmpty()) list->followDisk(names, whole);
}

void FileList::followDisk(const QStringList& names, bool whole)
{
    if (m_followLater > 0) {
        m_heldWhole = m_heldWhole || whole || m_heldNames.size() > FolderWatch::kManyNames;
        if (!m_heldWhole) m_heldNames += names;
        return;
    }
    ++m_changesFollowed;
    if (whole) {
        relistKeepingSelection();
        return;
    }
    // A few names at a time: each finds its place in the list, so a large
    // folder that changes often costs no whole re-reading.
    for (const QString& name : names)
        followName(name);
}

void FileList::followName(const QString& name)
{
    const bool wanted = (m_showHidden || !name.startsWith('.')) &&
                        matchesPattern(name, m_patterns) &&
                        QFileInfo(m_path == "/" ? "/" + name : m_path + "/" + name).isFile();
    const auto at = std::lower_bound(m_names.cbegin(), m_names.cend(), name, collatedLess);
    const int row = int(at - m_names.cbegin());
    const bool listed = at != m_names.cend() && *at == name;
    if (wanted == listed) return;
    m_silent = true;
    if (wanted) {
        m_names.insert(row, name);
        m_model->insertRows(row, 1);
        m_model->setData(m_model->index(row), name);
    } else {
        // The current entry gone, none is current: no other name takes its
        // place (the view would make a neighbour current, and select it).
        if (ListIndex() == row) selectionModel()->clearCurrentIndex();
        m_names.removeAt(row);
        m_model->removeRows(row, 1);
    }
    m_silent = false;
}

void FileList::relistKeepingSelection()
{
    const QString current = ListIndex() >= 0 ? FileName() : QString();
    QStringList selected;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            selected.append(m_names.value(row));
    const int scroll = verticalScrollBar()->value();
    // A folder gone leaves the list as it was, as Refresh does.
    if (!relist(m_path, true)) return;
    m_silent = true;
    auto rowOf = [this](const QString& name) {
        const auto at = std::lower_bound(m_names.cbegin(), m_names.cend(), name, collatedLess);
        return at != m_names.cend() && *at == name ? int(at - m_names.cbegin()) : -1;
    };
    std::vector<int> rows;
    for (const QString& name : selected)
        if (const int row = rowOf(name); row >= 0) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    QItemSelection keep;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        keep.select(m_model->index(rows[i]), m_model->index(rows[j]));
        i = j + 1;
    }
    selectionModel()->select(keep, QItemSelectionModel::Select);
    if (const int row = current.isNull() ? -1 : rowOf(current); row >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    m_silent = false;
    verticalScrollBar()->setValue(scroll);
}

void FileList::Refresh()
{
    relist(m_path, true);
}

QString FileList::List(int index) const
{
    const QStringList& names = entries();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

int FileList::ListIndex() const
{
    const QModelIndex cur = selectionModel()->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void FileList::setListIndex(int index)
{
    if (index < 0 || index >= entries().size()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex mi = m_model->index(index);
    if (selectionMode() == QAbstractItemView::SingleSelection)
        selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->setCurrentIndex(mi, QItemSelectionModel::NoUpdate);
    scrollTo(mi);
}

QString FileList::FileName() const
{
    return List(ListIndex());
}

bool FileList::Selected(int index) const
{
    return index >= 0 && index < entries().size() &&
           selectionModel()->isRowSelected(index, QModelIndex());
}

void FileList::setSelected(int index, bool on)
{
    if (index < 0 || index >= entries().size()) return;
    selectionModel()->select(m_model->index(index),
                             on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int FileList::SelectedCount() const
{
    // Sum the ranges: probing each row against a fragmented selection is quadratic.
    int n = 0;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        n += r.height();
    return n;
}

std::vector<bool> FileList::selectedFlags() const
{
    // From the ranges: probing each row against a fragmented selection costs
    // time growing with the square of the count.
    const int count = ListCount();
    std::vector<bool> flags(std::size_t(count), false);
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = std::max(0, r.top()); row <= r.bottom() && row < count; ++row)
            flags[std::size_t(row)] = true;
    return flags;
}

void FileList::selectAllEntries()
{
    if (entries().isEmpty()) return;
    QItemSelection all(m_model->index(0), m_model->index(m_names.size() - 1));
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void FileList::selectNoEntries()
{
    selectionModel()->clearSelection();
}

void FileList::onCurrentChanged()
{
    // Losing the current entry (a refresh, ListIndex -1) is not a click.
    if (!m_silent && ListIndex() >= 0) Q_EMIT Click();
}

void FileList::mousePressEvent(QMouseEvent* e)
{
    // Only the left button drags an entry out.
    setDragEnabled(e->button() == Qt::LeftButton);
    m_pressRow = ListIndex();
    QListView::mousePressEvent(e);
}

void FileList::mouseReleaseEvent(QMouseEvent* e)
{
    QListView::mouseReleaseEvent(e);
    const QModelIndex at = indexAt(e->position().toPoint());
    // A click on the item that was already current is a click all the same.
    if (at.isValid() && at.row() == m_pressRow && at.row() == ListIndex()) Q_EMIT Click();
    m_pressRow = -2;
    Q_EMIT MouseUp(classicButton(e->button()), classicShift(e->modifiers()),
                   float(e->position().x()), float(e->position().y()));
}

void FileList::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    Q_EMIT DblClick();
}

void FileList::startDrag(Qt::DropActions)
{
    QStringList paths;
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex& row : rows)
        paths.append(m_path == "/" ? "/" + m_names.value(row.row())
                                   : m_path + "/" + m_names.value(row.row()));
    offerFiles(this, paths);
}

bool FileList::nameIsCut(const QModelIndex& index) const
{
    const QRect item = visualRect(index);
    // The delegate keeps a focus frame's margin either side of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int textRight = item.left() + margin +
                          fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return textRight > std::min(viewport()->width(), item.right() + 1 - margin);
}

bool FileList::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // A name cut at the list's edge is shown whole; one shown whole needs no tip.
        const auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex at = indexAt(help->pos());
        if (at.isValid() && nameIsCut(at))
            QToolTip::showText(help->globalPos(), at.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(at));
        else
            QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(e);
}

void FileList::focusInEvent(QFocusEvent* e)
{
    // Qt makes the first entry current when an item view gains the focus;
    // here focus alone selects nothing (and shows no picture).
    const bool hadCurrent = selectionModel()->currentIndex().isValid();
    m_silent = true;
    QListView::focusInEvent(e);
    if (!hadCurrent) selectionModel()->clearCurrentIndex();
    m_silent = false;
}

} // namespace oc
