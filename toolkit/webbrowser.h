// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QTextBrowser>

namespace oc {

/// The web browser control: shows a local HTML page and follows its links,
/// local ones inside itself, others in the desktop's browser. A page that
/// cannot be read is shown as the browser's own "cannot be displayed" page,
/// never as an empty box.
class WebBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit WebBrowser(QWidget* parent = nullptr);

    /// Goes to a location (a local path or a URL), reads the page afresh and
    /// shows it from its top.
    void Navigate(const QString& location);
    /// The location last navigated to or followed.
    QString LocationURL() const;

    /// The page shown for a location that cannot be read.
    static QString notFoundPage(const QUrl& url);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void nameByPage();
};

} // namespace oc
