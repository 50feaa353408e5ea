#include "shell/FormHelpers.h"

#include "platform/core/AppPaths.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

bool isDigitKey(int key)
{
    return key >= '0' && key <= '9';
}

void fitColumns(platform::FlexGrid& grid, bool hideGeneral)
{
    for (int c = 0; c < grid.cols(); ++c) {
        int width = 0;
        if (grid.fixedAlignment(c) != platform::gridAlign::general) {
            for (int r = 0; r < grid.rows(); ++r)
                width = std::max(width, grid.fittingWidth(r, c));
        }
        if (width != 0 || hideGeneral)
            grid.setFittedWidth(c, width);
    }
}

// The desktop's editing keys: paste, copy, cut, select all, undo and redo,
// by whichever keys the desktop gives them (Ctrl+V and Shift+Insert alike).
bool editingKey(const QKeyEvent& e)
{
    for (const QKeySequence::StandardKey k : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                                              QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (e.matches(k))
            return true;
    return false;
}

// The key code a key press types, as a text box's key-press handler sees it;
// 0 for a key that types nothing into the box. The editing keys type
// nothing: the box takes them (a paste is judged by the text it brings).
// Any other Ctrl+letter is the control character it types.
int typedKeyCode(const QKeyEvent& e)
{
    if (editingKey(e))
        return 0;
    switch (e.key()) {
    case Qt::Key_Backspace: return keycode::backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keycode::enter;
    default: break;
    }
    const Qt::KeyboardModifiers chord =
        e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord == Qt::ControlModifier && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return e.key() - Qt::Key_A + 1;   // Ctrl+V is 22
    if (chord != Qt::NoModifier)
        return 0;
    const QString text = e.text();
    if (text.isEmpty())
        return 0;
    const int code = text.at(0).unicode();
    return code < 32 || code == 127 ? 0 : code;   // Tab, Esc and Delete move or edit, they type nothing
}

using KeyFilterFunction = int (*)(Session&, int, const QLineEdit&);

// Runs a key filter on every character typed into one box and drops the
// refused ones before the box sees them.
class KeyFilter : public QObject {
public:
    KeyFilter(Session& session, QLineEdit* box, KeyFilterFunction filter)
        : QObject(box), s_(session), box_(box), filter_(filter)
    {
        box->installEventFilter(this);
        platform::judgeKeysInBox(box);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        // Full-width digits, point and signs, as a Chinese input method
        // types them, are judged and typed as their ASCII forms.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                return pasteJudged(*key);
            const int code = typedKeyCode(*key);
            if (code == 0)
                return false;
            const QString ascii = platform::rt::asciiDigits(key->text());
            if (ascii == key->text())
                return filter_(s_, code, *box_) == 0;
            if (filter_(s_, ascii.at(0).unicode(), *box_) != 0)
                box_->insert(ascii);
            return true;
        }
        if (event->type() == QEvent::InputMethod) {
            auto* typing = static_cast<QInputMethodEvent*>(event);
            const QString ascii = platform::rt::asciiDigits(typing->commitString());
            if (std::any_of(ascii.cbegin(), ascii.cend(),
                            [this](QChar c) { return filter_(s_, c.unicode(), *box_) == 0; }))
                return true;
            if (ascii != typing->commitString())
                typing->setCommitString(ascii, typing->replacementStart(), typing->replacementLength());
            return false;
        }
        return false;
    }

private:
    // A paste (Ctrl+V, Shift+Insert) is judged by its text: the first line
    // on the clipboard, its full-width digits as the ASCII ones, goes in
    // whole when the filter takes each of its characters as typed, and not
    // at all when it refuses one (with that character's message or beep).
    bool pasteJudged(const QKeyEvent& key)
    {
        if (box_->isReadOnly())
            return false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Ctrl+Shift+Insert pastes the mouse's selection where the desktop keeps one.
        const bool selection = key.key() == Qt::Key_Insert
                               && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                               && clipboard->supportsSelection();
        const QString line = platform::rt::asciiDigits(
            platform::firstLine(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard)));
        if (std::any_of(line.cbegin(), line.cend(), [this](QChar c) {
                return c.unicode() < 32 || filter_(s_, c.unicode(), *box_) == 0;
            }))
            return true;
        if (!line.isEmpty() || box_->hasSelectedText())
            box_->insert(line);
        return true;
    }

    Session& s_;
    QLineEdit* box_;
    KeyFilterFunction filter_;
};

int applyVerdict(Session& session, const KeyVerdict& verdict, const QLineEdit& box)
{
    if (!verdict.message.isEmpty())
        session.messages().show(box.window(), {verdict.message, platform::Icon::None,
                                               platform::Buttons::Ok, QString()});
    return verdict.key;
}

} // namespace

void CenterFormInMdi(QWidget* window)
{
    QWidget* frame = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame = sub;
    QRect area;
    QSize size = frame->size();
    if (!frame->isWindow()) {
        area = frame->parentWidget()->rect();
    } else {
        size = frame->frameGeometry().size();
        if (QWidget* owner = frame->parentWidget()) {
            QWidget* client = owner->window();
            if (auto* main = qobject_cast<QMainWindow*>(client); main && main->centralWidget())
                client = main->centralWidget();
            area = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
        } else if (QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen()) {
            area = screen->availableGeometry();
        }
    }
    frame->move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

void AutoFitGridColumns(platform::FlexGrid& grid)
{
    fitColumns(grid, false);
}

void AutoFitOrHideGridColumns(platform::FlexGrid& grid)
{
    fitColumns(grid, true);
}

bool IsValidIdCardNo(const QString& text)
{
    if (text.size() != 18 && text.size() != 15)
        return false;
    const QStringView body = QStringView(text).chopped(1);
    if (!std::all_of(body.begin(), body.end(), [](QChar c) { return isDigitKey(c.unicode()); }))
        return false;
    const QChar last = text.back();
    return last == u'x' || last == u'X' || platform::rt::isNumeric(QString(last));
}

KeyVerdict numberKeyVerdict(int key, const QString& text)
{
    if (!isDigitKey(key) && key != keycode::backspace && key != keycode::point && key != keycode::enter
        && key != keycode::minus)
        return {};
    if (key == keycode::point && text.contains(u'.'))
        return {0, u"小数点已经存在"_s};
    return {key, QString()};
}

KeyVerdict decimalKeyVerdict(int key, const QString& text)
{
    if (!isDigitKey(key) && key != keycode::backspace && key != keycode::point && key != keycode::enter)
        return {0, digitsAndPointText};
    if (key == keycode::point && text.contains(u'.'))
        return {0, u"小数点已经存在"_s};
    return {key, QString()};
}

KeyVerdict digitKeyVerdict(int key, const QString& text, bool onePoint)
{
    if (isDigitKey(key) || key == keycode::backspace)
        return {key, QString()};
    if (onePoint && key == keycode::point && !text.contains(u'.'))
        return {key, QString()};
    return {};
}

int FilterNumberKey(Session& session, int key, const QLineEdit& box)
{
    return applyVerdict(session, numberKeyVerdict(key, box.text()), box);
}

int FilterDecimalKey(Session& session, int key, const QLineEdit& box)
{
    return applyVerdict(session, decimalKeyVerdict(key, box.text()), box);
}

void attachNumberKeyFilter(Session& session, QLineEdit* box)
{
    new KeyFilter(session, box, &FilterNumberKey);
}

void attachDecimalKeyFilter(Session& session, QLineEdit* box)
{
    new KeyFilter(session, box, &FilterDecimalKey);
}

void attachDigitKeyFilter(Session& session, QLineEdit* box, bool onePoint, bool quietSecondPoint)
{
    const auto filter = onePoint
        ? (quietSecondPoint ? KeyFilterFunction([](Session&, int key, const QLineEdit& b) {
               const int kept = digitKeyVerdict(key, b.text(), true).key;
               if (kept == 0 && key != keycode::point)
                   QApplication::beep();
               return kept;
           })
                            : KeyFilterFunction([](Session&, int key, const QLineEdit& b) {
                                  const int kept = digitKeyVerdict(key, b.text(), true).key;
                                  if (kept == 0)
                                      QApplication::beep();
                                  return kept;
                              }))
        : KeyFilterFunction([](Session&, int key, const QLineEdit& b) {
              const int kept = digitKeyVerdict(key, b.text(), false).key;
              if (kept == 0)
                  QApplication::beep();
              return kept;
          });
    new KeyFilter(session, box, filter);
}

QString GetTempFolder(Session& session)
{
    return QDir(session.paths().scratchFolder()).filePath(u"文件Temp"_s);
}

} // namespace shell
