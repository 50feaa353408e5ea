#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace platform {
class FlexGrid;
}

namespace shell {

class Session;

// Places a child window in the middle of the area that holds it: an MDI
// child (the window itself or the sub-window wrapping it) in the main
// window's MDI client area, any other child in its parent's client area, a
// top-level window over its parent window's client area (its screen's work
// area when it has none). A window larger than that area gets a negative
// offset.
void CenterFormInMdi(QWidget* window);

// Makes each column whose fixed-cell alignment is not 9 (general) as wide as
// its widest cell text needs to show whole, captions included, with the
// view's own margins (FlexGrid::fittingWidth), measured in the grid's font
// (the calling window's, unless the grid was given its own).
// Columns with alignment 9 keep their width.
void AutoFitGridColumns(platform::FlexGrid& grid);
// The same, but columns with fixed-cell alignment 9 get width 0 (hidden).
void AutoFitOrHideGridColumns(platform::FlexGrid& grid);

// The form of an identity card number: 18 or 15 characters, all but the last
// the digits 0 to 9, the last a digit, "x" or "X". No check digit, date or
// region is examined.
bool IsValidIdCardNo(const QString& text);

// Key codes of typed characters as the key filters see them.
namespace keycode {
inline constexpr int backspace = 8;
inline constexpr int enter = 13;
inline constexpr int minus = 45;
inline constexpr int point = 46;
}

// What a key filter makes of one typed key: the key to keep (0 discards it,
// any other value is the key that came in) and the message to show first,
// if any.
struct KeyVerdict {
    int key = 0;
    QString message;
    bool operator==(const KeyVerdict&) const = default;
};

// Amount and quantity boxes: digits, Backspace, Enter, the minus sign (any
// number of times, anywhere) and one point; a second point is refused with
// "小数点已经存在", any other key silently. `text` is the box's whole text.
KeyVerdict numberKeyVerdict(int key, const QString& text);
// The refusal of decimalKeyVerdict: the text of a box that takes digits
// and one point, which a paste that is no such figure gets as well.
inline const QString digitsAndPointText = QStringLiteral("只能输入数字和小数点");
// Like numberKeyVerdict without the minus sign; every refused key but the
// second point is refused with "只能输入数字和小数点".
KeyVerdict decimalKeyVerdict(int key, const QString& text);

// Digit-only boxes: digits and Backspace pass; with `onePoint` also one
// point while the text has none. Every other key, Enter included, is
// refused with a beep and no message.
KeyVerdict digitKeyVerdict(int key, const QString& text, bool onePoint);

// The key to keep of a key typed into `box`, judged by the text it makes
// (the box's selection, which it replaces, left out); shows the verdict's
// message (OK button, no icon, the program's title) through the session.
int FilterNumberKey(Session& session, int key, const QLineEdit& box);
int FilterDecimalKey(Session& session, int key, const QLineEdit& box);

// Puts FilterNumberKey or FilterDecimalKey in front of every way text goes
// into `box`, each judged by the text it makes (the selection it replaces
// left out): a typed key, a paste by Ctrl+V or Shift+Insert, the context
// menu's 粘贴, the middle button's paste of the mouse's selection, a drop
// and an input method's text; what is refused never reaches the box. Keys
// that type nothing (arrows, Delete, Tab, Esc, function keys) pass, and so
// do the desktop's editing keys (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z). A paste,
// a drop or an input method's text goes in whole (a paste's or drop's first
// line) when the filter takes each of its characters as typed in turn where
// it goes, and is refused, as its first refused character is, otherwise
// ("30.5" over "12.5" all selected goes in, "1.2.3" is refused as its second
// point). Any other Ctrl+letter is the control character it types, refused
// as a letter is. A box the filter judges only at times (a cell editor
// whose other columns take any text) says when by `applies`.
void attachNumberKeyFilter(Session& session, QLineEdit* box, std::function<bool()> applies = {});
void attachDecimalKeyFilter(Session& session, QLineEdit* box);
// digitKeyVerdict in front of every way text goes into `box`, as above; a refused
// key beeps (600 Hz for 50 ms where the speaker can be told so), but for
// `quietSecondPoint` a second point, which is dropped without a sound.
void attachDigitKeyFilter(Session& session, QLineEdit* box, bool onePoint, bool quietSecondPoint = false);
// digitKeyVerdict with one point in front of every way text goes into `box`,
// as above, where a refused key moves the keys on as Tab does (the claim
// attachment window's amount and count): a refused character or Enter is
// dropped without a sound and the keys go to the next control; a refused
// paste, drop or input method's text beeps and leaves them in the box.
void attachDigitKeyFilterMovingOn(Session& session, QLineEdit* box);

// The scratch file into which a file is written out before it is shown: the
// file "文件Temp" in the user's private scratch folder.
QString GetTempFolder(Session& session);

} // namespace shell
