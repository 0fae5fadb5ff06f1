// SPDX-License-Identifier: MIT
// monkey.cpp: a long random stream of player input against the real window,
// with the game's invariants checked after every event.
//
//   monkey                          the regular suite: three seeds, and End after a game
//   monkey --seed N --events M      one stream of M events; on a failure it prints
//                                   the seed and the event number
//   monkey --seed N --events M --shrink
//                                   the same, and cuts a failing stream down to
//                                   the few events that still fail, printed as
//                                   C++ for a regression test
#include "harness.h"
#include "mouse.h"

#include "app/cardplace.h"
#include "app/keyplay.h"
#include "app/undoplay.h"
#include "cardwidget/twips.h"
#include "tablestate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define MONKEY_SANITIZED 1
#endif

namespace {

// ---- What a player can do -------------------------------------------------

enum class Kind : std::uint8_t {
    Press,        // button on card, pointer (x, y) twips inside the card
    Move,         // buttons held; the pointer put where the card's top-left goes to (x, y)
    Release,      // button on card, pointer (x, y) twips inside the card
    DoubleClick,  // the second press of a double-click
    Menu,         // item
    Resize,       // the window to (x, y) pixels
    ClientResize, // the client area alone to (x, y) pixels, as a minimised window has it
    Minimise,
    Restore,
    Flush,        // let Qt deliver what it has posted (paints, layouts)
    Key,          // a key of play on the table (item), with Shift when button is 1
    Undo,         // Ctrl+Z
    Redo,         // Ctrl+Y
};

// A place on the table: an offset from the left or top edge, or from the
// right or bottom edge as the table is when the event is sent.
enum class From : std::uint8_t { Origin, Right, Bottom };
struct Coord
{
    From from = From::Origin;
    float offset = 0;
};
Coord at(float v) { return {From::Origin, v}; }
Coord fromRight(float v) { return {From::Right, v}; }
Coord fromBottom(float v) { return {From::Bottom, v}; }

// Every item a player can choose, End aside: it ends the program, which
// endAfterAGame() covers on its own.
const char *const menuNames[] = {
    "MnuDeal", "MnuKick", "MnuWin", "MnuRules", "MnuHints", "MnuAbt", "MnuInst", "MnuView",
    "MnuFact0", "MnuFact1", "MnuFact2", "MnuFact3", "MnuFact4", "MnuFact5", "MnuFact6",
    "MnuFact7", "MnuFact8", "MnuFact9", "MnuFact10",
    "MnuClAce", "MnuClDeuce", "MnuClTrey", "MnuClFour", "MnuClFive", "MnuClSix", "MnuClSeven",
    "MnuClEight", "MnuClNine", "MnuClTen", "MnuClJack", "MnuClQueen", "MnuClKing",
    "MnuDiAce", "MnuDiDeuce", "MnuDiTrey", "MnuDiFour", "MnuDiFive", "MnuDiSix", "MnuDiSeven",
    "MnuDiEight", "MnuDiNine", "MnuDiTen", "MnuDiJack", "MnuDiQueen", "MnuDiKing",
    "MnuSpAce", "MnuSpDeuce", "MnuSpTrey", "MnuSpFour", "MnuSpFive", "MnuSpSix", "MnuSpSeven",
    "MnuSpEight", "MnuSpNine", "MnuSpTen", "MnuSpJack", "MnuSpQueen", "MnuSpKing",
    "MnuHeAce", "MnuHeDeuce", "MnuHeTrey", "MnuHeFour", "MnuHeFive", "MnuHeSix", "MnuHeSeven",
    "MnuHeEight", "MnuHeNine", "MnuHeTen", "MnuHeJack", "MnuHeQueen", "MnuHeKing",
};

// The keys of play, by the name a regression row gives them.
const struct { const char *name; int key; } tableKeys[] = {
    {"Home", Qt::Key_Home}, {"1", Qt::Key_1}, {"2", Qt::Key_2}, {"3", Qt::Key_3}, {"4", Qt::Key_4},
    {"5", Qt::Key_5}, {"6", Qt::Key_6}, {"7", Qt::Key_7}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
    {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
    {"Escape", Qt::Key_Escape},
};
constexpr int tableKeyCount = int(sizeof tableKeys / sizeof *tableKeys);
constexpr int firstFact = 8, firstWish = 19;
// The wishes are the last 52 names, so every index menuItem() draws names an item.
static_assert(firstWish + 52 == int(sizeof menuNames / sizeof *menuNames));

struct Event
{
    Kind kind;
    int card = 0;
    int button = 0;  // 1, 2, 4 for a press, release or double-click; the set held for a move
    Coord x, y;
    int item = 0;
    // Sent to the window at the pointer's place rather than to the card, so
    // that Qt picks the card under the pointer, grabs it while a button is
    // held and makes a double-click of two quick presses.
    bool window = false;
};

[[maybe_unused]] Event viaWindow(Event e)
{
    e.window = true;
    return e;
}

Event press(int card, int button, float x, float y) { return {Kind::Press, card, button, at(x), at(y), 0}; }
Event move(int card, int buttons, Coord x, Coord y) { return {Kind::Move, card, buttons, x, y, 0}; }
Event release(int card, int button, float x = 500, float y = 700)
{
    return {Kind::Release, card, button, at(x), at(y), 0};
}
Event doubleClick(int card, int button, float x = 500, float y = 700)
{
    return {Kind::DoubleClick, card, button, at(x), at(y), 0};
}
Event resizeTo(int w, int h) { return {Kind::Resize, 0, 0, at(float(w)), at(float(h)), 0}; }
Event clientResize(int w, int h) { return {Kind::ClientResize, 0, 0, at(float(w)), at(float(h)), 0}; }
Event minimise() { return {Kind::Minimise, 0, 0, {}, {}, 0}; }
Event restore() { return {Kind::Restore, 0, 0, {}, {}, 0}; }
Event flush() { return {Kind::Flush, 0, 0, {}, {}, 0}; }
Event key(int which, bool shift = false) { return {Kind::Key, 0, shift ? 1 : 0, {}, {}, which}; }
Event undo() { return {Kind::Undo, 0, 0, {}, {}, 0}; }
Event redo() { return {Kind::Redo, 0, 0, {}, {}, 0}; }

std::string coordText(Coord c)
{
    char buf[64];
    const char *f = c.from == From::Right ? "fromRight" : c.from == From::Bottom ? "fromBottom" : "at";
    std::snprintf(buf, sizeof buf, "%s(%.9g)", f, double(c.offset));
    return buf;
}

std::string eventText(const Event &e);

// As C++ that a regression row can take over unchanged.
std::string directEventText(const Event &e)
{
    char buf[160];
    switch (e.kind) {
    case Kind::Press:
        std::snprintf(buf, sizeof buf, "press(%d, %d, %.9g, %.9g)", e.card, e.button, double(e.x.offset),
                      double(e.y.offset));
        break;
    case Kind::Move:
        std::snprintf(buf, sizeof buf, "move(%d, %d, %s, %s)", e.card, e.button, coordText(e.x).c_str(),
                      coordText(e.y).c_str());
        break;
    case Kind::Release:
        std::snprintf(buf, sizeof buf, "release(%d, %d, %.9g, %.9g)", e.card, e.button,
                      double(e.x.offset), double(e.y.offset));
        break;
    case Kind::DoubleClick:
        std::snprintf(buf, sizeof buf, "doubleClick(%d, %d, %.9g, %.9g)", e.card, e.button,
                      double(e.x.offset), double(e.y.offset));
        break;
    case Kind::Menu: std::snprintf(buf, sizeof buf, "menu(\"%s\")", menuNames[e.item]); break;
    case Kind::Resize:
        std::snprintf(buf, sizeof buf, "resizeTo(%d, %d)", int(e.x.offset), int(e.y.offset));
        break;
    case Kind::ClientResize:
        std::snprintf(buf, sizeof buf, "clientResize(%d, %d)", int(e.x.offset), int(e.y.offset));
        break;
    case Kind::Minimise: return "minimise()";
    case Kind::Restore: return "restore()";
    case Kind::Flush: return "flush()";
    case Kind::Undo: return "undo()";
    case Kind::Redo: return "redo()";
    case Kind::Key:
        std::snprintf(buf, sizeof buf, "key(%d%s) /* %s%s */", e.item, e.button ? ", true" : "",
                      e.button ? "Shift+" : "", tableKeys[e.item].name);
        break;
    }
    return buf;
}

std::string eventText(const Event &e)
{
    return e.window ? "viaWindow(" + directEventText(e) + ")" : directEventText(e);
}

// ---- The stream -------------------------------------------------------------

// Plans gestures from its own seed alone, never from the game's state, so a
// seed always gives the same stream. Most gestures are what a player's hand
// does: press, a few moves, release on the same card. Some are not.
class Stream
{
public:
    explicit Stream(std::uint64_t seed) : m_rng(seed) {}

    Event next()
    {
        while (m_planned.empty())
            plan();
        Event e = m_planned.front();
        m_planned.pop_front();
        return e;
    }

private:
    int below(int n) { return int(m_rng() % std::uint64_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    float uniform(double lo, double hi) { return float(std::uniform_real_distribution<double>(lo, hi)(m_rng)); }
    template <typename T, std::size_t N> const T &pick(const T (&a)[N]) { return a[below(int(N))]; }
    template <typename T> const T &pick(const std::vector<T> &v) { return v[std::size_t(below(int(v.size())))]; }

    int card() { return below(52); }
    int button() { return pick({1, 1, 1, 1, 2, 2, 2, 4}); }

    // Exactly on a bound most of the time, else a hair or a pixel either side.
    float jitter(float v)
    {
        switch (below(6)) {
        case 0: return v + 1;
        case 1: return v - 1;
        case 2: return v + pick({0.5f, -0.5f, 15.f, -15.f, 0.25f});
        default: return v;
        }
    }

    // Far away, in either direction, up to far beyond any screen.
    float far() { return (chance(0.5) ? 1 : -1) * std::pow(10.f, uniform(4, 10)); }

    // The game's bounds for a card's Left: the rows and their zones, the
    // row area, 16 bits, the slot zones and places (which follow the right
    // edge), the label.
    Coord boundX()
    {
        using namespace Places;
        static const std::vector<float> fixed = [] {
            std::vector<float> v{0};
            for (int k = 1; k <= RowCount; ++k)
                v.insert(v.end(), {RowLeft(k), RowLeft(k) + 600});
            v.insert(v.end(), {RowAreaWidth, 32767, 32768});
            return v;
        }();
        static const std::vector<float> right = [] {
            std::vector<float> v;
            for (int j = -1; j <= 4; ++j)
                v.push_back(SlotZoneLeft(j, 0));
            for (int j = 0; j <= 3; ++j)
                v.push_back(SlotLeft(j, 0));
            v.insert(v.end(), {-LabelWidth - CardWidth, -LabelWidth, -CardWidth, 0, SlotLeft(0, 0) + CardWidth});
            return v;
        }();
        if (chance(0.5))
            return at(jitter(pick(fixed)));
        return fromRight(jitter(pick(right)));
    }

    // ... and for its Top: the deck and slots, the slot zone's lower bound,
    // the row area, the row line, the dealt rows, the label, the edges.
    Coord boundY()
    {
        using namespace Places;
        static const float fixed[] = {0, SlotTop, SlotTop + CardHeight, SlotTop + 2 * CardHeight,
                                      RowAreaTop, RowLine, dealtTop(1), RowAreaTop + RowAreaBottomGap,
                                      dealtTop(RowCount), 32767, 32768, 40000};
        static const float bottom[] = {-LabelHeight - CardHeight, -LabelHeight, -CardHeight, 0,
                                       -RowAreaBottomGap, -(RowAreaTop + RowAreaBottomGap)};
        if (chance(0.6))
            return at(jitter(pick(fixed)));
        return fromBottom(jitter(pick(bottom)));
    }

    // Where a move puts the card: uniform over and around the table, on the
    // bounds, far outside, or a small step from the last place.
    void target(Coord &x, Coord &y)
    {
        const int r = below(100);
        if (r < 30) {
            x = at(uniform(-2000, 16000));
            y = at(uniform(-2000, 14000));
        } else if (r < 65) {
            x = boundX();
            y = boundY();
        } else if (r < 72) {
            x = chance(0.5) ? at(far()) : boundX();
            y = chance(0.5) ? at(far()) : boundY();
        } else {
            x = m_lastX;
            y = m_lastY;
            x.offset += uniform(-400, 400);
            y.offset += uniform(-400, 400);
        }
        m_lastX = x;
        m_lastY = y;
    }

    // Inside the card most of the time; now and then on its edge or outside it.
    void grabPoint(float &x, float &y)
    {
        if (chance(0.9)) {
            x = uniform(0, 1080);
            y = uniform(0, 1440);
        } else {
            x = pick({0.f, 1079.f, -1.f, 1080.f, -5000.f, 2e6f});
            y = pick({0.f, 1439.f, -1.f, 1440.f, -5000.f, 2e6f});
        }
    }

    void moves(int c, int held, int n)
    {
        for (int i = 0; i < n; ++i) {
            Coord x, y;
            target(x, y);
            // Another button pressed in the middle of a drag, or let go.
            const int buttons = chance(0.85) ? held : below(8);
            m_planned.push_back(move(c, buttons, x, y));
        }
    }

    void gesture()
    {
        const int c = card(), b = button();
        float gx, gy;
        grabPoint(gx, gy);
        m_planned.push_back(press(c, b, gx, gy));
        moves(c, b, below(7));
        m_planned.push_back(release(c, b, gx, gy));
    }

    // The same hand through the window: the press lands on whichever card
    // lies on top at that place.
    void windowGesture()
    {
        const std::size_t first = m_planned.size();
        if (chance(0.3))
            doubleClickGesture();
        else
            gesture();
        for (std::size_t i = first; i < m_planned.size(); ++i)
            m_planned[i].window = true;
    }

    void doubleClickGesture()
    {
        const int c = card(), b = chance(0.85) ? 1 : button();
        float gx, gy;
        grabPoint(gx, gy);
        m_planned.push_back(press(c, b, gx, gy));
        if (chance(0.3))
            moves(c, b, 1 + below(2));
        m_planned.push_back(release(c, b, gx, gy));
        m_planned.push_back(doubleClick(c, b, gx, gy));
        m_planned.push_back(release(c, b, gx, gy));
    }

    // What no mouse does in order: a release, a double-click or a move out of
    // nowhere, a press that is never released, a gesture whose release lands
    // on another card.
    void odd()
    {
        float gx, gy;
        grabPoint(gx, gy);
        Coord x, y;
        switch (below(6)) {
        case 0: m_planned.push_back(release(card(), button(), gx, gy)); break;
        case 1: m_planned.push_back(doubleClick(card(), button(), gx, gy)); break;
        case 2:
            target(x, y);
            m_planned.push_back(move(card(), below(8), x, y));
            break;
        case 3: m_planned.push_back(press(card(), button(), gx, gy)); break;
        case 4: {
            const int c = card(), b = button();
            m_planned.push_back(press(c, b, gx, gy));
            moves(c, b, below(3));
            const int other = card();
            moves(other, b, below(3));
            m_planned.push_back(release(other, chance(0.5) ? b : button(), gx, gy));
            break;
        }
        default:
            // A press with a second button before the first is let go.
            const int c = card();
            m_planned.push_back(press(c, 1, gx, gy));
            moves(c, 1, below(2));
            m_planned.push_back(press(c, 2, gx, gy));
            moves(c, 3, below(2));
            m_planned.push_back(release(c, chance(0.5) ? 1 : 2, gx, gy));
            break;
        }
    }

    // Every card sent up by a double-click in turn: the slot counts climb
    // through 52, where the game says it is won.
    void sweep()
    {
        for (int c = 0; c < 52; ++c) {
            m_planned.push_back(press(c, 1, 500, 700));
            m_planned.push_back(release(c, 1));
            m_planned.push_back(doubleClick(c, 1));
            m_planned.push_back(release(c, 1));
        }
    }

    void menuItem()
    {
        const int r = below(100);
        int item;
        if (r < 40)
            item = firstWish + below(52);
        else if (r < 60)
            item = firstFact + below(11);
        else if (r < 70)
            item = 0; // Deal
        else if (r < 80)
            item = 1; // Kick Table Over
        else
            item = 2 + below(firstFact - 2);
        m_planned.push_back({Kind::Menu, 0, 0, {}, {}, item});
    }

    // Window sizes in pixels, from nothing to well past 32767 twips (2185
    // pixels), with the sizes where the layout changes its mind: the menu bar
    // (19), 1950 twips of client height, the restored size.
    int side(bool wide)
    {
        static const int widths[] = {0, 1, 10, 60, 100, 200, 300, 400, 564, 600, 796, 1000,
                                     1280, 1600, 1920, 2184, 2185, 2186, 2500, 3000, 3840};
        static const int heights[] = {0, 1, 19, 20, 60, 130, 149, 150, 151, 200, 300, 406, 600,
                                      796, 1080, 1500, 2160, 2184, 2185, 2204, 2500};
        if (chance(0.2))
            return below(wide ? 4000 : 2600);
        return wide ? pick(widths) : pick(heights);
    }

    void plan()
    {
        const int r = below(1000);
        if (r < 2)
            sweep();
        else if (r < 450)
            gesture();
        else if (r < 560)
            windowGesture();
        else if (r < 640)
            doubleClickGesture();
        else if (r < 760)
            odd();
        else if (r < 930)
            menuItem();
        // A resize repaints the whole window, the dearest event by far, so
        // fewer of them and a good many gestures at each size.
        else if (r < 942)
            m_planned.push_back(resizeTo(side(true), side(false)));
        else if (r < 950)
            m_planned.push_back(clientResize(side(true), side(false)));
        else if (r < 954)
            m_planned.push_back(minimise());
        else if (r < 958)
            m_planned.push_back(restore());
        else if (r < 980)
            m_planned.push_back(flush());
        else if (r < 992)
            keys();
        else if (r < 996)
            undos();
        else
            gesture();
    }

    // A few keys of play, Space with Shift now and then.
    void keys()
    {
        for (int n = 1 + below(8); n > 0; --n) {
            const int k = below(tableKeyCount);
            m_planned.push_back(key(k, tableKeys[k].key == Qt::Key_Space && chance(0.3)));
        }
    }

    // A few moves taken back, and some of them made again.
    void undos()
    {
        const int back = 1 + below(6);
        for (int n = back; n > 0; --n)
            m_planned.push_back(undo());
        for (int n = below(back + 1); n > 0; --n)
            m_planned.push_back(redo());
    }

    std::mt19937_64 m_rng;
    std::deque<Event> m_planned;
    Coord m_lastX = at(480), m_lastY = at(240);
};

// ---- Sending it through Qt --------------------------------------------------

double resolve(const MainWindow &form, Coord c)
{
    switch (c.from) {
    case From::Right: return double(form.tableWidth()) + c.offset;
    case From::Bottom: return double(form.tableHeight()) + c.offset;
    default: return c.offset;
    }
}

Qt::MouseButton qtButton(int b)
{
    return b == 1 ? Qt::LeftButton : b == 2 ? Qt::RightButton : Qt::MiddleButton;
}

Qt::MouseButtons qtButtons(int set)
{
    Qt::MouseButtons bs;
    if (set & 1) bs |= Qt::LeftButton;
    if (set & 2) bs |= Qt::RightButton;
    if (set & 4) bs |= Qt::MiddleButton;
    return bs;
}

// A press through the window can land on the menu bar, and in a narrow
// window on its extension button, whose menu runs a loop of its own until it
// is closed. A player closes what opened with Escape, and so does the monkey,
// from inside that loop too, so that a hang it reports is the game's.
class PopupCloser : public QObject
{
public:
    PopupCloser() { qApp->installEventFilter(this); }

    static void closeAll()
    {
        while (QWidget *popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
            if (QApplication::activePopupWidget() == popup)
                popup->close();
            if (QApplication::activePopupWidget() == popup)
                return; // it will not close; leave it to the watchdog
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->windowType() == Qt::Popup)
            QTimer::singleShot(0, this, &PopupCloser::closeAll);
        return false;
    }
};

// Plays events on one game, keeping track of the buttons held as a mouse does.
class Player
{
public:
    explicit Player(TestGame &game) : m_game(game), m_form(game.form) {}

    void send(const Event &e)
    {
        if (e.window && sendToWindow(e))
            return;
        switch (e.kind) {
        case Kind::Press:
        case Kind::Release:
        case Kind::DoubleClick: {
            CardsLib::CardStandIn *c = m_game.card(e.card);
            const QPointF p = mouse::inCard(c, c->left() + e.x.offset, c->top() + e.y.offset);
            const QEvent::Type type = e.kind == Kind::Press ? QEvent::MouseButtonPress
                    : e.kind == Kind::Release ? QEvent::MouseButtonRelease
                                              : QEvent::MouseButtonDblClick;
            if (e.kind == Kind::Release)
                m_held &= ~e.button;
            else
                m_held |= e.button;
            mouse::sendEvent(c, type, p, qtButton(e.button), qtButtons(m_held));
            break;
        }
        case Kind::Move: {
            // The pointer goes where the game, keeping the grab point under
            // it, puts the card's corner on the target.
            CardsLib::CardStandIn *c = m_game.card(e.card);
            const QPointF p = mouse::inCard(c, resolve(m_form, e.x) + m_form.game().drag().grabX,
                                            resolve(m_form, e.y) + m_form.game().drag().grabY);
            mouse::sendEvent(c, QEvent::MouseMove, p, Qt::NoButton, qtButtons(e.button));
            break;
        }
        case Kind::Menu: m_game.trigger(QString::fromLatin1(menuNames[e.item])); break;
        case Kind::Resize:
            m_form.setWindowState(Qt::WindowNoState);
            m_form.resize(int(e.x.offset), int(e.y.offset));
            QCoreApplication::processEvents();
            break;
        case Kind::ClientResize:
            m_form.table()->resize(int(e.x.offset), int(e.y.offset));
            break;
        case Kind::Minimise:
            m_form.setWindowState(Qt::WindowMinimized);
            QCoreApplication::processEvents();
            break;
        case Kind::Restore:
            m_form.setWindowState(Qt::WindowMaximized);
            QCoreApplication::processEvents();
            break;
        case Kind::Flush: QCoreApplication::processEvents(); break;
        case Kind::Undo:
        case Kind::Redo: {
            const int k = e.kind == Kind::Undo ? Qt::Key_Z : Qt::Key_Y;
            QKeyEvent down(QEvent::KeyPress, k, Qt::ControlModifier);
            QApplication::sendEvent(m_form.table(), &down);
            QKeyEvent up(QEvent::KeyRelease, k, Qt::ControlModifier);
            QApplication::sendEvent(m_form.table(), &up);
            break;
        }
        case Kind::Key: {
            const Qt::KeyboardModifiers mods = e.button ? Qt::ShiftModifier : Qt::NoModifier;
            QKeyEvent down(QEvent::KeyPress, tableKeys[e.item].key, mods);
            QApplication::sendEvent(m_form.table(), &down);
            QKeyEvent up(QEvent::KeyRelease, tableKeys[e.item].key, mods);
            QApplication::sendEvent(m_form.table(), &up);
            break;
        }
        }
    }

    // The hands taken off the game: every button let go, through the window
    // too, and a card the keys carry put back.
    void letGo()
    {
        for (int b : {1, 2, 4})
            send(release(0, b));
        for (int b : {1, 2, 4})
            if (QGuiApplication::mouseButtons() & qtButton(b))
                send(viaWindow(release(0, b)));
        if (m_form.keyPlay()->carriedCard() >= 0)
            send(key(tableKeyCount - 1)); // Escape
        PopupCloser::closeAll();
    }

private:
    // Mouse events through the window system's entry (qt_handleMouseEvent,
    // as QTest sends them), timed so that Qt makes a double-click of exactly
    // the presses meant as one.
    bool sendToWindow(const Event &e)
    {
        QWindow *window = m_form.windowHandle();
        CardsLib::CardStandIn *c = m_game.card(e.card);
        QEvent::Type type;
        QPointF tablePoint;
        switch (e.kind) {
        case Kind::Press:
            type = QEvent::MouseButtonPress;
            tablePoint = QPointF(c->scale().toPixels(c->left() + e.x.offset),
                                 c->scale().toPixels(c->top() + e.y.offset));
            m_time += 5000;
            m_held |= e.button;
            break;
        case Kind::DoubleClick:
            // The second press where the first release left the pointer.
            type = QEvent::MouseButtonPress;
            tablePoint = m_pointer;
            m_time += 20;
            m_held |= e.button;
            break;
        case Kind::Release:
            type = QEvent::MouseButtonRelease;
            tablePoint = m_pointer;
            m_time += 20;
            m_held &= ~e.button;
            break;
        case Kind::Move:
            type = QEvent::MouseMove;
            tablePoint = QPointF(c->scale().toPixels(resolve(m_form, e.x) + m_form.game().drag().grabX),
                                 c->scale().toPixels(resolve(m_form, e.y) + m_form.game().drag().grabY));
            m_time += 20;
            break;
        default:
            return false;
        }
        // Far beyond any screen the window system has no say; keep to what an
        // int pixel can hold.
        tablePoint = QPointF(std::clamp(tablePoint.x(), -1e7, 1e7), std::clamp(tablePoint.y(), -1e7, 1e7));
        m_pointer = tablePoint;
        const QPointF local = tablePoint + QPointF(m_form.table()->mapTo(&m_form, QPoint(0, 0)));
        const Qt::MouseButtons held = e.kind == Kind::Move ? qtButtons(e.button) : qtButtons(m_held);
        qt_handleMouseEvent(window, local, window->mapToGlobal(local), held,
                            type == QEvent::MouseMove ? Qt::NoButton : qtButton(e.button), type,
                            Qt::NoModifier, int(m_time));
        // A menu of the menu bar opens without a loop of its own.
        PopupCloser::closeAll();
        return true;
    }

    TestGame &m_game;
    MainWindow &m_form;
    PopupCloser m_popups;
    int m_held = 0;
    QPointF m_pointer;   // where the window's pointer is, in table pixels
    unsigned m_time = 0; // the window system's clock, in ms
};

// ---- What must hold after every event ----------------------------------------

// The labels a card can carry: no face-down card of the deal lies in row 1.
bool isLabel(const QString &caption)
{
    static const QStringList labels = [] {
        QStringList l{Labels::Golly, Labels::PutUnder, Labels::Stacked};
        for (int k = 1; k <= Places::RowCount; ++k)
            l << Labels::row(k);
        for (int k = 2; k <= Places::RowCount; ++k)
            l << Labels::dealtRow(k);
        return l;
    }();
    return labels.contains(caption);
}

// Empty when the game is sound, else what is wrong.
QString violation(const MainWindow &f)
{
    int count = 0;
    bool held[14][4] = {};
    for (const CardsLib::CardStandIn *c : f.cardWidgets()) {
        if (!c)
            return QStringLiteral("a card is missing");
        ++count;
        const QString where = c->objectName() + QLatin1Char(' ');
        const Card &m = f.game().card(c->index());
        if (c->left() != m.left || c->top() != m.top || c->face() != m.face || (m.face != 0 && c->suit() != m.suit))
            return where + QStringLiteral("shows another card than the game holds");
        bool ok = false;
        const int rank = tag(c).toInt(&ok);
        if (!ok || rank < 0 || rank > 13 || tag(c) != QString::number(rank))
            return where + QStringLiteral("has Tag \"%1\"").arg(tag(c));
        if (!c->shown() || c->widthTwips() != 1080 || c->heightTwips() != 1440)
            return where + QStringLiteral("is hidden or resized");
        if (!isLabel(caption(c)))
            return where + QStringLiteral("has Caption \"%1\"").arg(caption(c));
        if (c->face() != 0 && c->face() != rank)
            return where + QStringLiteral("shows %1 with Tag %2").arg(c->face()).arg(tag(c));
        if (rank == 0)
            continue;
        if (c->suit() < 0 || c->suit() > 3)
            return where + QStringLiteral("has Suit %1").arg(c->suit());
        if (held[rank][c->suit()])
            return where + QStringLiteral("holds identity (%1, %2) twice").arg(rank).arg(c->suit());
        held[rank][c->suit()] = true;
    }
    if (count != 52)
        return QStringLiteral("%1 cards").arg(count);
    // The widgets stand in the game's order, those behind the outlines before them.
    int k = 0, behind = -1;
    for (const QObject *o : f.table()->children()) {
        const auto *c = qobject_cast<const CardsLib::CardStandIn *>(o);
        if (!c) {
            if (o->isWidgetType() && behind < 0)
                behind = k;
            continue;
        }
        if (k >= 52 || c->index() != f.game().stacking()[std::size_t(k)])
            return QStringLiteral("%1 stands at %2 of the table, not where the game has it").arg(c->objectName()).arg(k);
        ++k;
    }
    if (behind != f.game().cardsBehindOutlines())
        return QStringLiteral("%1 cards behind the outlines, the game has %2").arg(behind).arg(f.game().cardsBehindOutlines());
    for (int rank = 0; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit)
            if (f.game().drawn(rank, suit) != held[rank][suit])
                return QStringLiteral("Drawn(%1, %2) is %3 but %4 card holds it")
                        .arg(rank).arg(suit).arg(f.game().drawn(rank, suit))
                        .arg(held[rank][suit] ? "a" : "no");
    if (f.game().wishPercent() < 0 || f.game().wishPercent() > 100 || f.game().wishPercent() % 10 != 0)
        return QStringLiteral("WishPercent %1").arg(f.game().wishPercent());
    for (int i = 0; i <= 10; ++i)
        if (f.oddsItem(i)->isChecked() != (i * 10 == f.game().wishPercent()))
            return QStringLiteral("MnuFact(%1) ticked %2 with WishPercent %3")
                    .arg(i).arg(f.oddsItem(i)->isChecked()).arg(f.game().wishPercent());
    if (f.label()->backColour() != f.labelColour() && f.label()->backColour() != qRgb(255, 0, 0))
        return QStringLiteral("Label1 is coloured %1").arg(f.label()->backColour(), 8, 16);
    if (f.game().lowestTop() < 0)
        return QStringLiteral("LowestTop %1").arg(f.game().lowestTop());
    return QString();
}

// The state without Drawn and without the identity of every card that
// had none in `start`: its face, 0 there, still counts.
TableState withoutIdentities(TableState s, const TableState &start)
{
    static const QRegularExpression identity(QStringLiteral("Tag '[^']*' (Value \\d+) Suit \\d+"));
    for (int i = 0; i < s.lines.size(); ++i) {
        QString &line = s.lines[i];
        if (line.startsWith(QLatin1String("Drawn(")))
            line.clear();
        else if (line.startsWith(QLatin1String("card ")) && start.lines[i].contains(QLatin1String("Tag '0'")))
            line.replace(identity, QStringLiteral("Tag ? \\1 Suit ?"));
    }
    return s;
}

// ---- Running a stream ----------------------------------------------------------

// A handler that does not return within this time hangs.
constexpr int hangSeconds = 10;

// Watches the event in progress from another thread; a stuck event ends the
// program with the seed and the event number.
class Watchdog
{
public:
    Watchdog() : m_thread([this] { watch(); }) {}
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    void begin(std::uint64_t seed, long event)
    {
        s_seed = seed;
        s_event = event;
        m_since = now();
    }
    void end() { m_since = 0; }

    static std::atomic<std::uint64_t> s_seed;
    static std::atomic<long> s_event;

private:
    static std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
    }
    void watch()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::int64_t since = m_since;
            if (since && now() - since > hangSeconds * 1000) {
                std::fprintf(stderr, "monkey: seed %" PRIu64 " event %ld hangs (over %d s)\n",
                             std::uint64_t(s_seed), long(s_event), hangSeconds);
                std::_Exit(3);
            }
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_since{0};
    std::thread m_thread;
};
std::atomic<std::uint64_t> Watchdog::s_seed{0};
std::atomic<long> Watchdog::s_event{-1};

// A crash or a sanitizer's report names the stream that led to it.
void tellWhere()
{
    if (Watchdog::s_event < 0)
        return;
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "monkey: died at seed %" PRIu64 " event %ld\n",
                                std::uint64_t(Watchdog::s_seed), long(Watchdog::s_event));
    if (write(STDERR_FILENO, buf, size_t(n)) < 0) {
    }
}

void onFatalSignal(int sig)
{
    tellWhere();
    signal(sig, SIG_DFL);
    raise(sig);
}

void armCrashReport()
{
#ifdef MONKEY_SANITIZED
    __sanitizer_set_death_callback(tellWhere);
#endif
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(sig, onFatalSignal);
}

struct Failure
{
    long event = -1; // index of the event after which the check failed
    QString what;
};

// Plays events on a new game seeded with seed, checking after each one. The
// events come from next() until it gives nothing or `limit` have been sent.
std::optional<Failure> play(std::uint64_t seed, long limit, const std::function<std::optional<Event>()> &next,
                            long *progress = nullptr)
{
    static Watchdog watchdog;
    TestGame game{std::uint32_t(seed)};
    Player player(game);
    if (const QString v = violation(game.form); !v.isEmpty())
        return Failure{-1, QStringLiteral("at start: ") + v};
    for (long i = 0; i < limit; ++i) {
        const std::optional<Event> e = next();
        if (!e)
            break;
        if (progress)
            *progress = i;
        watchdog.begin(seed, i);
        const auto started = std::chrono::steady_clock::now();
        player.send(*e);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        watchdog.end();
        QString v = violation(game.form);
        if (v.isEmpty() && took > hangSeconds / 2)
            v = QStringLiteral("took %1 s").arg(took);
        if (!v.isEmpty())
            return Failure{i, QString::fromStdString(eventText(*e)) + QStringLiteral(": ") + v};
        // The recorder would otherwise keep every message of a long run.
        if (game.outside.messages.size() > 1000) {
            game.outside.messages.clear();
            game.outside.addresses.clear();
            game.outside.pointers.clear();
        }
    }
    Watchdog::s_event = -1;
    return std::nullopt;
}

std::optional<Failure> playSeed(std::uint64_t seed, long events)
{
    Stream monkey(seed);
    return play(seed, events, [&]() -> std::optional<Event> { return monkey.next(); });
}

std::optional<Failure> playList(std::uint64_t seed, const std::vector<Event> &events, long *progress = nullptr)
{
    std::size_t i = 0;
    return play(seed, long(events.size()), [&]() -> std::optional<Event> {
        if (i == events.size())
            return std::nullopt;
        return events[i++];
    }, progress);
}

// ---- Shrinking -------------------------------------------------------------------

// The number of the event a child process is sending, shared with its parent.
long *childProgress()
{
    static long *shared = static_cast<long *>(
            mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    return shared;
}

// Plays the events in a child process, so that a crash or a hang counts as a
// failure like any other. Returns the number of the event that failed, or -1.
long failsAt(std::uint64_t seed, const std::vector<Event> &events, bool quiet)
{
    *childProgress() = -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        alarm(unsigned(hangSeconds) * 3 + unsigned(events.size() / 1000));
        std::_Exit(playList(seed, events, childProgress()) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return -1;
    return std::max(0L, *childProgress());
}

// Zeller's delta debugging: cut out ever smaller pieces while the rest still
// fails.
std::vector<Event> shrink(std::uint64_t seed, std::vector<Event> events)
{
    std::size_t pieces = 2;
    while (events.size() >= 2) {
        const std::size_t size = events.size();
        const std::size_t step = (size + pieces - 1) / pieces;
        bool cut = false;
        for (std::size_t from = 0; from < size; from += step) {
            std::vector<Event> rest(events.begin(), events.begin() + long(from));
            rest.insert(rest.end(), events.begin() + long(std::min(size, from + step)), events.end());
            const long at = failsAt(seed, rest, true);
            if (at >= 0) {
                rest.resize(std::size_t(at) + 1);
                events = std::move(rest);
                pieces = std::max<std::size_t>(pieces - 1, 2);
                cut = true;
                break;
            }
        }
        if (!cut) {
            if (pieces >= size)
                break;
            pieces = std::min(size, pieces * 2);
        }
    }
    return events;
}

// The stream depends on the seed alone, so it can be laid out before it is played.
std::vector<Event> streamOf(std::uint64_t seed, long count)
{
    Stream stream(seed);
    std::vector<Event> events(std::size_t(std::max(0L, count)));
    for (Event &e : events)
        e = stream.next();
    return events;
}

int runFromCommandLine(std::uint64_t seed, long events, bool wantShrink)
{
    if (wantShrink) {
        std::vector<Event> all = streamOf(seed, events);
        const long at = failsAt(seed, all, false);
        if (at < 0) {
            std::printf("monkey: seed %" PRIu64 ": %ld events, no fault\n", seed, events);
            return 0;
        }
        all.resize(std::size_t(at) + 1);
        std::printf("monkey: seed %" PRIu64 " fails at event %ld; shrinking\n", seed, at);
        const std::vector<Event> small = shrink(seed, all);
        std::printf("monkey: shrunk to %zu events, still failing with seed %" PRIu64 ":\n", small.size(), seed);
        for (const Event &e : small)
            std::printf("    %s,\n", eventText(e).c_str());
        std::fflush(stdout);
        if (const auto f = playList(seed, small))
            std::printf("monkey: %s\n", qPrintable(f->what));
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    const std::optional<Failure> failure = playSeed(seed, events);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!failure) {
        std::printf("monkey: seed %" PRIu64 ": %ld events, no fault, %.1f s, %.0f events/s\n", seed,
                    events, took, double(events) / took);
        return 0;
    }
    std::printf("monkey: seed %" PRIu64 " event %ld: %s\n", seed, failure->event,
                qPrintable(failure->what));
    std::printf("monkey: replay with --seed %" PRIu64 " --events %ld, shrink with --shrink\n", seed,
                failure->event + 1);
    return 1;
}

QString describe(std::uint64_t seed, const Failure &f)
{
    return QStringLiteral("seed %1 event %2: %3 (replay: monkey --seed %1 --events %4)")
            .arg(seed).arg(f.event).arg(f.what).arg(f.event + 1);
}

} // namespace


class MonkeyTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { armCrashReport(); }

    // Long enough to reach the odd corners, short enough for every build.
    void stream_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("events");
        for (quint64 seed : {1u, 2024u, 77777u})
            QTest::addRow("seed %llu", (unsigned long long)seed) << seed << 20000;
    }
    void stream()
    {
        QFETCH(quint64, seed);
        QFETCH(int, events);
        if (const auto f = playSeed(seed, events))
            QFAIL(qPrintable(describe(seed, *f)));
    }

    // A stream played, then every move undone back to the start and redone
    // to the end. Undone, the table and the record are the start's, except
    // that a card turned up in the run keeps its face, face down.
    void undoneAndRedone_data()
    {
        QTest::addColumn<quint64>("seed");
        for (quint64 seed : {3u, 4242u, 900001u})
            QTest::addRow("seed %llu", (unsigned long long)seed) << seed;
    }
    void undoneAndRedone()
    {
        QFETCH(quint64, seed);
        TestGame game{std::uint32_t(seed)};
        Player player(game);
        const QSize startSize = game.form.table()->size();
        const TableState start = TableState::of(game);
        Stream monkey(seed);
        for (int i = 0; i < 8000; ++i)
            player.send(monkey.next());
        player.letGo();
        // At the start's size, so that the stacked cards lie where a resize
        // to it leaves them, at the start and at the end alike.
        game.form.setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        game.form.table()->resize(startSize);
        UndoPlay &undo = *game.form.undoPlay();
        QVERIFY(!undo.midGesture());
        const TableState end = TableState::of(game);
        const std::size_t made = undo.history().moveCount();
        QVERIFY(made > 100);

        std::size_t undone = 0;
        while (undo.history().canUndo() && undone <= made) {
            QTest::keyClick(game.form.table(), Qt::Key_Z, Qt::ControlModifier);
            ++undone;
        }
        QCOMPARE(undone, made);
        // Where the start had no identity a card may now hold one, face
        // down; Drawn must then say which are handed out, as always.
        const QString broken = violation(game.form);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        COMPARE_STATE(withoutIdentities(start, start), withoutIdentities(TableState::of(game), start));

        std::size_t redone = 0;
        while (undo.history().canRedo() && redone <= made) {
            QTest::keyClick(game.form.table(), Qt::Key_Y, Qt::ControlModifier);
            ++redone;
        }
        QCOMPARE(redone, made);
        COMPARE_STATE(end, TableState::of(game));
    }

    // In a narrow window the menu bar folds its last menus behind a button,
    // whose menu runs a loop of its own: a press there, through the window,
    // must not read as a hang of the game.
    void menuBarExtension()
    {
        std::vector<Event> events = {resizeTo(200, 300), flush()};
        {
            TestGame game(7);
            Player player(game);
            for (const Event &e : events)
                player.send(e);
            const auto *button = game.form.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
            QVERIFY(button && button->isVisible());
            const QPoint centre = game.form.table()->mapFrom(&game.form, button->mapTo(&game.form, button->rect().center()));
            const CardsLib::CardStandIn *c = game.card(0);
            const float x = CardsLib::pixelsToTwips(centre.x(), c->scale()) - c->left();
            const float y = CardsLib::pixelsToTwips(centre.y(), c->scale()) - c->top();
            events.push_back(viaWindow(press(0, 1, x, y)));
            events.push_back(viaWindow(release(0, 1, x, y)));
            events.push_back(viaWindow(press(0, 1, x, y)));
            events.push_back(viaWindow(release(0, 1, x, y)));
            events.push_back(press(5, 1, 500, 700));
            events.push_back(release(5, 1));
        }
        if (const auto f = playList(7, events))
            QFAIL(qPrintable(describe(7, *f)));
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Started, a game played, End: a sanitized build's leak check at exit
    // then sees everything the game made.
    void endAfterAGame()
    {
        auto game = std::make_unique<TestGame>(5);
        Player player(*game);
        Stream monkey(5);
        for (int i = 0; i < 300; ++i)
            player.send(monkey.next());
        game->trigger(QStringLiteral("MnuEnd"));
        QVERIFY(!game->form.isVisible());
        game.reset();
    }
};


int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Without --seed the arguments are Qt Test's own.
    if (app.arguments().contains(QStringLiteral("--seed"))) {
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Plays one random stream of player input and checks the game after every event."));
        parser.addHelpOption();
        const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("The stream's seed."),
                                            QStringLiteral("N"));
        const QCommandLineOption eventsOption(QStringLiteral("events"), QStringLiteral("How many events to play."),
                                              QStringLiteral("M"), QStringLiteral("20000"));
        const QCommandLineOption shrinkOption(QStringLiteral("shrink"),
                                              QStringLiteral("Cut a failing stream down to the events that still fail."));
        parser.addOptions({seedOption, eventsOption, shrinkOption});
        parser.process(app);
        armCrashReport();
        return runFromCommandLine(parser.value(seedOption).toULongLong(), parser.value(eventsOption).toLong(),
                                  parser.isSet(shrinkOption));
    }
    MonkeyTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "monkey.moc"
