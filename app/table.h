// SPDX-License-Identifier: MIT
// table.h: the window's client area, the felt on which everything lies.
#pragma once

#include "app/felt.h"
#include "cardwidget/cardpainter.h"
#include "cardwidget/cardstandin.h"
#include "cardwidget/twips.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class RowArea;
class SlotFrame;
class Game;
class QMouseEvent;
class QScreen;
class TableLabel;

// The window's client area. It paints the whole table in one pass, felt,
// outlines, label and cards in the game's stacking, and takes the pointer:
// the card a press is on is the game's to say, and that card then has the
// gesture until the last button is let go.
class Table : public QWidget, public CardsLib::CardTable
{
    Q_OBJECT
public:
    explicit Table(QWidget *parent = nullptr);

    // What the table shows: the game, the cards' stand-ins (null until
    // made), and the outlines and the label, back to front as created.
    struct Scene
    {
        const Game *game = nullptr;
        const std::array<CardsLib::CardStandIn *, 52> *cards = nullptr;
        RowArea *rowArea = nullptr;
        std::array<SlotFrame *, 4> slotFrames{}; // by slot: 0 Spades ... 3 Diamonds
        TableLabel *label = nullptr;
    };
    void setScene(const Scene &scene) { m_scene = scene; }
    const Scene &scene() const { return m_scene; }

    // The images of the cards drawn so far, at the ratio last painted at.
    CardsLib::CardPainter::Images &cardImages() { return m_images; }
    // Draws the images of the cards shown now, at the screen's ratio, and
    // the slots' looks, ahead of a paint.
    void prepareImages();

    // Repaints a part of the table at once; but a step of a drag that comes
    // within a frame of the screen after the last paint waits for the
    // frame's end, with the steps that come meanwhile, so that a pointer
    // faster than the screen costs one paint a frame.
    void repaintPart(const QRect &area) override;
    // Whether a drag step's repaint waits for the frame's end.
    bool paintWaits() const { return !m_waiting.isEmpty(); }

    // How large the table is shown. It follows the screen the window is on
    // until the player picks a step of their own, which lasts for this run.
    CardsLib::Scale scale() const { return m_scale; }
    // The screen's scale, again and from now on (Ctrl+0).
    void followScreen();
    // At start-up: the screen's scale, unless one has been chosen already.
    void startOnScreen();
    // One step larger or smaller (Ctrl+Plus, Ctrl+Minus).
    void zoomIn();
    void zoomOut();
    // A scale of the player's own, as the steps above choose one.
    void setPlayersScale(CardsLib::Scale scale);

    // Holds the table's repainting while a command moves many cards: the
    // table is repainted once, whole, when the hold ends.
    class RepaintHold
    {
    public:
        explicit RepaintHold(QWidget *table) : m_table(table), m_was(table->updatesEnabled())
        {
            m_table->setUpdatesEnabled(false);
        }
        ~RepaintHold() { m_table->setUpdatesEnabled(m_was); }
        RepaintHold(const RepaintHold &) = delete;
        RepaintHold &operator=(const RepaintHold &) = delete;

    private:
        QWidget *m_table;
        bool m_was;
    };

signals:
    // The client area changed, in pixels or in twips.
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setScale(CardsLib::Scale scale);
    void watchScreen();
    void screenChanged();
    // A card a repaint meets.
    struct Shown
    {
        int stacked; // its place in the game's stacking
        QRect at;
        QRect area; // with its ring
        bool ring;
        CardsLib::CardPainter::Images::Kept kept; // shares the image kept
        QRegion parts; // what of it shows
    };
    std::optional<Shown> cardShown(int i, int stacked, const QRect &dirty, qreal ratio);
    // The card a button going down at the event's place starts a gesture
    // on, or the one whose gesture it joins; null for bare table.
    CardsLib::CardStandIn *gestureCard(const QMouseEvent *event);
    void handOn(QMouseEvent *event, bool ends);
    void handOnWaitingPaint();

    Scene m_scene;
    Felt m_felt;
    CardsLib::CardPainter::Images m_images;
    // Kept from one paint to the next only to spare an allocation at each.
    std::vector<Shown> m_shown;
    std::vector<QRect> m_hidden;
    // The card whose gesture the buttons held belong to, -1 for none or bare
    // table; whether a gesture is under way at all.
    int m_gestureCard = -1;
    bool m_inGesture = false;
    // A drag step is being handed on; what it repaints, waiting for the
    // frame's end; and the time since the last paint began.
    bool m_dragStep = false;
    QRect m_waiting;
    QTimer m_frameEnd;
    QElapsedTimer m_sincePaint;
    CardsLib::Scale m_scale;
    bool m_playersScale = false;
    QPointer<QScreen> m_screen;
    QMetaObject::Connection m_screenChange;
};
