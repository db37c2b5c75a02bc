#pragma once
// The scroll area that holds the controls of a child window or a dialog. A
// window that the user makes smaller than the size its program laid, or that
// is fitted into a room smaller than that size, shows scroll bars over its
// controls, so that every button stays reachable. The area itself never
// takes the focus: Tab and the program's focus go to the controls only.
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSize>

namespace tessaly::qtui {

class FormScroll : public QScrollArea {
public:
    // `frame` is the window the area fills (a sub-window or a dialog); the
    // area takes `client` as its widget.
    FormScroll(QWidget* client, QWidget* frame);

    // The outer size the program laid the window at (pixels). The controls
    // scroll over the area the window shows at that size, no further: a
    // control the program placed past the window's edge stays out of sight.
    void set_laid_size(QSize outer);
    // The controls moved, came or went: the scrolled extent follows, at
    // once or, for the many small changes of a screen's code, once the
    // event loop is back.
    void fit_client();
    void controls_changed();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPointer<QWidget> frame_;
    QSize laid_;
    bool fit_pending_ = false;
};

// The geometry a window takes within its room: no larger than the room, and
// moved in so that it lies inside it. A window cut in one direction widens by
// `bar` in the other when the room allows, so that the scroll bar it now
// shows does not cover its controls.
QRect fitted_geometry(QRect wanted, QRect room, int bar);

// A control that takes the focus is scrolled into view in the window that
// holds it.
void install_focus_scrolling();

}  // namespace tessaly::qtui
