/*
 * Shows one of several stacked pages, chosen by a tab bar laid over them. Both a click and
 * setValue reach showPage through the bar's currentChanged signal, so the bar alone holds the
 * selection.
 */
#include "TabPanel.h"

#include "Keys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>

namespace platform {

TabPanel::TabPanel(const QStringList& captions, QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this))
{
    for (const QString& caption : captions) {
        auto* page = new QWidget(this);
        page->hide();
        m_pages.append(page);
        m_tabs->addTab(caption);
    }
    m_tabs->setDrawBase(false);
    m_tabs->installEventFilter(this);
    // The pages cover the whole panel, so the bar must lie above them to be seen and clicked.
    m_tabs->raise();
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        showPage(index);
        Q_EMIT Change();
    });
    // The first tab became current while it was added, before the connection existed; its page is
    // shown by hand, and no Change is sent.
    showPage(m_tabs->currentIndex());
}

int TabPanel::value() const
{
    return m_tabs->currentIndex();
}

void TabPanel::setValue(int index)
{
    m_tabs->setCurrentIndex(index);
}

void TabPanel::setTabFont(const QFont& font)
{
    m_tabs->setFont(font);
    placeTabs();
}

bool TabPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs && event->type() == QEvent::KeyPress && onKeyDown)
        return onKeyDown(Keys::keyText(*static_cast<QKeyEvent*>(event)));
    return QWidget::eventFilter(watched, event);
}

void TabPanel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0xAA, 0xAA, 0xAA));
    g.setBrush(QColor(0xE8, 0xE8, 0xE8));
    // The frame starts behind the middle of the tabs: with tabs 30 high in a panel 100 high it
    // runs from 15.5 to 99.5, the half pixels keeping the line sharp.
    const int top = m_tabs->height() / 2;
    g.drawRoundedRect(QRectF(0.5, top + 0.5, width() - 1, height() - top - 1), 4, 4);
}

void TabPanel::resizeEvent(QResizeEvent*)
{
    for (QWidget* page : std::as_const(m_pages))
        page->setGeometry(rect());
    placeTabs();
}

void TabPanel::showPage(int index)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(i == index);
}

void TabPanel::placeTabs()
{
    const QSize hint = m_tabs->sizeHint();
    // Tabs wider than the panel are cut to its width, so x never goes negative.
    const int w = std::min(hint.width(), width());
    m_tabs->setGeometry((width() - w) / 2, 0, w, hint.height());
}

} // namespace platform
