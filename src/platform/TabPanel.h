#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTabBar;

namespace platform {

// The framework's tab panel: tabs centred on a framed area, one page per tab. Each page is
// a container covering the whole panel, so the form places its controls by window
// position; a page's controls show only while its tab is selected.
class TabPanel : public QWidget
{
    Q_OBJECT

public:
    TabPanel(const QStringList& captions, QWidget* parent = nullptr);

    QWidget* page(int index) const { return m_pages.value(index); }
    int pageCount() const { return int(m_pages.size()); }
    // The selected page's number, from 0.
    int value() const;
    void setValue(int index);
    // The tabs' font.
    void setTabFont(const QFont& font);

    // Keys of the tabs (a page's controls raise their own). True consumes the key; otherwise
    // the panel handles it as usual.
    std::function<bool(const QString& key)> onKeyDown;

Q_SIGNALS:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int index);
    void placeTabs();

    QTabBar* m_tabs;
    QList<QWidget*> m_pages;
};

} // namespace platform
