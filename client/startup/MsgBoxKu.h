#pragma once
// The one message box of the program, with the Windows style and result values.

#include <string>

class AppContext;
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
int ShowBox(AppContext& ctx, const std::string& text, int style, const std::string& title);

} // namespace MsgBoxKu
