// mousemode.h — the mouse modes of the graphic views: what the left button and the pointer do
// in a drawing window at the moment, with the state of the button, and a mode's answers to
// them (its tool). The drawing window keeps one tool per mode in a table; a view adds the modes
// it brings and may answer one of the window's differently (see FKXCADWindow::SetMouseTool).
//
// Object entry (FInputMode) and the registration picks have modes of their own beside these;
// while one of them is on it takes the mouse first.
#pragma once
#include <functional>

#include "platform/core/types.h"

namespace vek {

struct TPoint;

enum class FMouseMode : int16 {
    Idle = 0,                // a press waits: a click, a double click, a hold or a band
    ZoomRectangle = 1,       // armed by Zoom In: the next drag draws the rectangle to show
    Panning = 2,             // the press was held still: the release moves the drawing
    PointDrag = 3,           // selected points follow a Ctrl-drag (the input views)
    SelectionRectangle = 4,  // the band selects what it encloses
    ClickPending = 5,        // one release; a second within the click time is a double click
    PointDragCancelled = 6,  // Ctrl came up during a point drag: the next release is swallowed
};

// What object entry does with the mouse (the input view's input mode), beside the mouse mode:
// entry of an object, the plan's cut lines and the profile's point input. While it is not
// None it takes the mouse first: object entry in the input view's own handlers, the modes a
// view brings through their rows (FInputTool).
enum class FInputMode : int16 {
    None = -1,
    ObjectStarted = 1,       // an object's tool is on; it has no point yet
    ObjectPoints = 2,        // points entered; the rubber band follows the pointer
    SkewArmed = 3,           // the plan's skew-section line waits for its first point
    SkewFirstPoint = 4,      // ... and for its second
    ParallelArmed = 5,       // the plan's parallel-barrier line waits for its first point
    ParallelFirstPoint = 6,  // ... and for its second
    ProfilePointInput = 7,   // the profile view sets and inserts points of its roadway
};

// The left button as the modes see it.
enum class FButtonState : int16 {
    Up = -1,
    Armed = 0,       // the zoom rectangle waits for its press
    Waiting = 1,     // pressed: a hold, a click or a band is not yet told apart
    RubberBand = 2,  // a band follows the pointer
    PointDrag = 3,   // points follow the pointer
};

// A mode's answers to the left button pressed and released, the pointer moved and the click
// timer. A missing press or move does nothing, a missing release ends the mode (idle, button
// up), and a missing timer means the press was held still: the drawing pans.
struct FMouseTool {
    using Handler = std::function<void(uint32 keys, const TPoint& point)>;
    Handler press = {};
    Handler move = {};
    Handler release = {};
    std::function<void()> timer = {};
};

// One row of a view's table of modes: the view's member functions that answer the mode
// (null: no answer).
template <class View>
struct FMouseToolRow {
    using Handler = void (View::*)(uint32 keys, const TPoint& point);
    FMouseMode mode;
    Handler press, move, release;
    void (View::*timer)();

    FMouseTool ToolFor(View& view) const {
        const auto bind = [&view](Handler f) -> FMouseTool::Handler {
            if (!f) return {};
            return [&view, f](uint32 keys, const TPoint& point) { (view.*f)(keys, point); };
        };
        FMouseTool tool{bind(press), bind(move), bind(release)};
        if (timer) tool.timer = [&view, t = timer] { (view.*t)(); };
        return tool;
    }
};

// An input mode's answers to the pointer moved, the left button released and the right button
// pressed, for the modes a view brings beside object entry (the plan's cut lines, the
// profile's point input). A missing answer leaves the event to object entry's own handling;
// left presses are never a mode's (its points come with the releases).
struct FInputTool {
    FMouseTool::Handler move = {};
    FMouseTool::Handler release = {};
    FMouseTool::Handler rightPress = {};
};

// One row of a table of input modes: the owner's member functions that answer the mode.
template <class Owner>
struct FInputToolRow {
    using Handler = void (Owner::*)(uint32 keys, const TPoint& point);
    FInputMode mode;
    Handler move, release, rightPress;

    FInputTool ToolFor(Owner& owner) const {
        const auto bind = [&owner](Handler f) -> FMouseTool::Handler {
            if (!f) return {};
            return [&owner, f](uint32 keys, const TPoint& point) { (owner.*f)(keys, point); };
        };
        return {bind(move), bind(release), bind(rightPress)};
    }
};

}  // namespace vek
