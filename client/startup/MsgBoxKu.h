#pragma once
// The one message box of the program, with the Windows style and result values.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>

class ClientContext;
class QWidget;

namespace MsgBoxKu {

enum Style
{
    Ok = 0,
    Critical = 16,
    Question = 32,
    YesNo = 4,
    QuestionYesNo = 36,
    Exclamation = 48,
    ExclamationYesNo = 52,
    Information = 64,
};
enum Result
{
    ResultOk = 1,
    ResultCancel = 2,
    ResultRetry = 4,
    ResultYes = 6,
    ResultNo = 7
};

// Shows the box and returns the button code; an empty title becomes "Kelvira".
// The box belongs to the last visible form other than the table window, in load order, or
// else to the table window; the table window is put in its normal state and sent to the
// back first, and the box is centred over its owner.
int ShowBox(ClientContext& ctx, const std::string& text, int style, const std::string& title);

// The plain system box with the program's title, for stops that can come before the table
// window exists: no owner, nothing moved.
int showPlainBox(ClientContext& ctx, const std::string& text, int style);

// The window the next box belongs to (BoxOwner); null when there is none at all.
QWidget* chooseOwner(ClientContext& ctx);

// Top-left corner of a box of boxSize centred over owner (halves round to the even pixel).
QPoint centredTopLeft(const QRect& owner, const QSize& boxSize);

} // namespace MsgBoxKu
