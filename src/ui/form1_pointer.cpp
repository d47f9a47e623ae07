// Pointer moves and clicks: each goes to the topmost shown element under the pointer, a disabled
// control passing it on to the region that holds it (and to that region's picture, label or frame
// at that point). Qt's own delivery differs (a disabled button keeps the event, a widget without
// mouse tracking gets no moves), so the window watches every mouse event of its widgets and decides
// itself.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "about_box.h"
#include "form1.h"
#include "hints.h"
#include "main_menu.h"
#include "properties_panel.h"
#include "settings_panel.h"

namespace qm {

namespace {
bool isRegionKind(Kind kind)
{
    return kind == Kind::Panel || kind == Kind::GroupBox || kind == Kind::Page || kind == Kind::Notebook;
}
} // namespace

QWidget* TForm1::elementAt(const QPoint& windowPos) const
{
    auto* self = const_cast<TForm1*>(this);
    QWidget* w = childAt(windowPos);
    // Inner parts of a control (a view's viewport, a notebook's tab bar) count as the control.
    while (w && w != self && m_controls.value(w->objectName()) != w)
        w = w->parentWidget();
    if (!w)
        return self;
    while (w != self && !w->isEnabled() && !isDrawnKind(kindOf(w)) && !isRegionKind(kindOf(w))) {
        QWidget* region = w->parentWidget();
        while (region != self && m_controls.value(region->objectName()) != region)
            region = region->parentWidget();
        QWidget* drawn = nullptr;
        const QPoint local = region->mapFrom(self, windowPos);
        const QObjectList& siblings = region->children();
        for (auto it = siblings.rbegin(); it != siblings.rend() && !drawn; ++it) {
            auto* sibling = qobject_cast<QWidget*>(*it);
            if (sibling && !sibling->isHidden() && isDrawnKind(kindOf(sibling)) && sibling->geometry().contains(local)
                && m_controls.value(sibling->objectName()) == sibling)
                drawn = sibling;
        }
        w = drawn ? drawn : region;
    }
    return w;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::KeyPress:
        // The length checks and Esc of the wipe question run before the key acts on its field.
        m_properties->keyPressed(watched, static_cast<QKeyEvent*>(event));
        m_settings->keyPressed(watched, static_cast<QKeyEvent*>(event));
        return false;
    default:
        return false;
    }
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    // An event passed on from a child to its parent is seen again: act once.
    const qint64 key[3] = { event->type(), static_cast<qint64>(mouse->timestamp()),
                            (static_cast<qint64>(global.x()) << 32) ^ static_cast<quint32>(global.y()) };
    if (std::equal(std::begin(key), std::end(key), std::begin(m_lastPointerKey)))
        return false;
    std::copy(std::begin(key), std::end(key), std::begin(m_lastPointerKey));

    const QPoint pos = mapFromGlobal(global);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedElement = elementAt(pos);
        break;
    case QEvent::MouseButtonRelease: {
        QWidget* element = elementAt(pos);
        QWidget* pressed = m_pressedElement;
        m_pressedElement = nullptr;
        if (element == pressed)
            pointerClicked(element);
        break;
    }
    default:
        // While a button is held down on an element, the moves go to it.
        pointerMoved(mouse->buttons() != Qt::NoButton && m_pressedElement ? m_pressedElement.data() : elementAt(pos));
        break;
    }
    return false;
}

// Any element the menu does not take shows its hint row, which the hint table keeps by its name.
void TForm1::pointerMoved(QWidget* element)
{
    if (!m_menu->pointerMoved(element))
        m_hints->showFor(element->objectName());
}

void TForm1::pointerClicked(QWidget* element)
{
    if (m_menu->clicked(element))
        return;
    if (m_about->isInfoLink(element))
        m_about->showInfo();
    else if (element == m_ui.settings.lineWidth || element == m_ui.settings.linesPerPage)
        m_hints->showFor(element->objectName()); // the two number fields show their hint on a click too
}

} // namespace qm
