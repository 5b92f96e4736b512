#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariant>

class QAction;

// The pill-shaped push button, 18 pixels high, composed from picture pieces, with an
// engraved caption. A click raises ButtonAction; a button with a menu pops up its rows
// instead and raises MenuAction with the chosen entry.
class PillButton : public platform::Canvas
{
    Q_OBJECT

public:
    explicit PillButton(QWidget* parent = nullptr);

    // Assigning stores the value only; it shows at the next repaint.
    QString caption() const { return mCaption; }
    void setCaption(const QString& text) { mCaption = text; }
    bool hasMenu() const { return mHasmenu; }
    void setHasMenu(bool value) { mHasmenu = value; }
    // Where the menu pops up, in screen coordinates; both 0: at the pointer.
    int menuX = 0;
    int menuY = 0;

    // Rows of the menu. An index outside 0 to ListCount() does nothing, and reading there
    // gives empty text or nothing.
    void AddRow(const QString& text, const QImage& icon = QImage(), const QVariant& tag = {});
    void InsertRow(int index, const QString& text, const QImage& icon = QImage(),
                   const QVariant& tag = {});
    void AddDivider();
    void InsertDivider(int index);
    QString List(int index) const;
    void setList(int index, const QString& text);
    // The index of the last row: the number of rows less one.
    int ListCount() const { return int(mList.size()) - 1; }
    void RemoveRow(int index);
    QImage Icon(int index) const;
    void setIcon(int index, const QImage& icon);
    QVariant RowTag(int index) const;
    void setRowTag(int index, const QVariant& tag);

Q_SIGNALS:
    void ButtonAction();
    // The chosen entry: the row's text, tag (data()) and icon. It lives while the handler runs.
    void MenuAction(QAction* item);

protected:
    void Event_Open() override;
    void Event_Paint(QPainter& g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int, int) override {}
    bool Event_KeyDown(const QString&) override { return false; }

private:
    bool isInside(int x, int y) const;
    bool validRow(int index) const { return index >= 0 && index < mList.size(); }
    void showMenu();
    QImage renderButton() const;
    void renderCaption(QPainter& g) const;

    QString mCaption;
    int state = 0;
    bool mHasmenu = false;
    QStringList mList;
    QList<QImage> mIcon;
    QList<QVariant> mTag;
    bool Dragging = false;
};
