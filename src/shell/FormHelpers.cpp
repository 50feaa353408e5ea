#include "shell/FormHelpers.h"

#include "platform/core/AppPaths.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <functional>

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

// The text of `box` that a key typed there makes room in: its text with
// the selection, which the key replaces, taken out.
QString textLessSelection(const QLineEdit& box)
{
    QString text = box.text();
    if (box.hasSelectedText())
        text.remove(box.selectionStart(), box.selectedText().size());
    return text;
}

// Where text goes into `box` as a key, a paste or an input method puts it:
// over its selection, else at its cursor.
qsizetype insertionPoint(const QLineEdit& box)
{
    return box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
}

// A filter's judgement of one key typed into a box whose text, once the key
// is in, is `made` with the key at the place it goes: the key to keep, or 0
// (the refusal, its message or beep, given by then).
using KeyFilterFunction = int (*)(Session&, int key, const QString& made, const QLineEdit& box);

// Judges every way text goes into one box, as each key of it typed where it
// goes, and drops what is refused before the box sees it: a key, a paste by
// either key or by the context menu, the middle button's paste of the
// mouse's selection, a drop and an input method's text. Each is judged by
// the text it makes, the box's selection replaced where it replaces it, so
// "30.5" pasted over "12.5" all selected goes in and "1.2.3" does not. While
// `applies` says no (a cell editor in a column of plain text), everything
// goes in as into any box, a paste's first line as the application pastes
// it into every one-line box.
class KeyFilter : public QObject {
public:
    KeyFilter(Session& session, QLineEdit* box, KeyFilterFunction filter, std::function<bool()> applies = {})
        : QObject(box), s_(session), box_(box), filter_(filter), applies_(std::move(applies))
    {
        box->installEventFilter(this);
        platform::judgeKeysInBox(box);
    }

    // A box whose refused key moves the keys on, as Tab would (a character
    // or Enter; a Ctrl+letter is only dropped): its filter refuses without
    // a sound, and a refused paste, drop or input method's text beeps and
    // leaves the keys in the box.
    void moveOnRefusedKeys() { movesOn_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || handingOn_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return keyJudged(*static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: return judging() && inputJudged(*static_cast<QInputMethodEvent*>(event));
        case QEvent::ContextMenu: return menuShown(*static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonRelease: return middleButtonJudged(*static_cast<QMouseEvent*>(event));
        case QEvent::Drop: return dropJudged(*static_cast<QDropEvent*>(event));
        default: return false;
        }
    }

private:
    bool judging() const { return !applies_ || applies_(); }

    // What a paste or drop of `text` brings: its first line, in a figure's
    // ASCII digits while the box is judged.
    QString brought(const QString& text) const
    {
        const QString line = platform::firstLine(text);
        return judging() ? platform::rt::asciiDigits(line) : line;
    }

    // Full-width digits, point and signs, as a Chinese input method types
    // them, are judged and typed as their ASCII forms.
    bool keyJudged(const QKeyEvent& key)
    {
        if (key.matches(QKeySequence::Paste))
            return pasteJudged(selectionPasted(key) ? QClipboard::Selection : QClipboard::Clipboard);
        if (!judging())
            return false;
        const int code = typedKeyCode(key);
        if (code == 0)
            return false;
        const QString ascii = platform::rt::asciiDigits(key.text());
        const QString made = textLessSelection(*box_);
        if (ascii == key.text()) {
            if (filter_(s_, code, made, *box_) != 0)
                return false;
            keyRefused(code);
            return true;
        }
        if (filter_(s_, ascii.at(0).unicode(), made, *box_) != 0)
            box_->insert(ascii);
        else
            keyRefused(code);
        return true;
    }

    void keyRefused(int code)
    {
        if (movesOn_ && (code >= 32 || code == keycode::enter))
            platform::focusNext(box_);
    }

    // Ctrl+Shift+Insert pastes the mouse's selection where the desktop keeps one.
    static bool selectionPasted(const QKeyEvent& key)
    {
        return key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
               && QGuiApplication::clipboard()->supportsSelection();
    }

    // An input method's text goes in over the selection, or over the part
    // of the text the method says it replaces.
    bool inputJudged(QInputMethodEvent& typing)
    {
        const QString ascii = platform::rt::asciiDigits(typing.commitString());
        if (ascii.isEmpty())
            return false;
        QString made = textLessSelection(*box_);
        qsizetype at = insertionPoint(*box_);
        if (typing.replacementLength() > 0) {
            at = std::clamp<qsizetype>(at + typing.replacementStart(), 0, made.size());
            made.remove(at, typing.replacementLength());
        }
        if (!takes(ascii, made, at))
            return true;
        if (ascii != typing.commitString())
            typing.setCommitString(ascii, typing.replacementStart(), typing.replacementLength());
        return false;
    }

    // A paste (Ctrl+V, Shift+Insert, the context menu's 粘贴, the middle
    // button) is judged by its text: the first line on the clipboard, its
    // full-width digits as the ASCII ones, goes in whole over the selection
    // when the filter takes each of its characters there as typed, and not
    // at all when it refuses one (with that character's message or beep).
    bool pasteJudged(QClipboard::Mode mode)
    {
        if (box_->isReadOnly())
            return false;
        const QString line = brought(QGuiApplication::clipboard()->text(mode));
        if (!takes(line, textLessSelection(*box_), insertionPoint(*box_)))
            return true;
        if (!line.isEmpty() || box_->hasSelectedText())
            box_->insert(line);
        return true;
    }

    // The box's own context menu, whose 粘贴 pastes as Ctrl+V does.
    bool menuShown(const QContextMenuEvent& request)
    {
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu)
            return true;
        // The box links its paste item by the slot's name or by the member,
        // as Qt's version has it.
        for (QAction* item : menu->actions())
            if (QObject::disconnect(item, SIGNAL(triggered()), box_, SLOT(paste()))
                || QObject::disconnect(item, &QAction::triggered, box_, &QLineEdit::paste))
                QObject::connect(item, &QAction::triggered, this, [this] { pasteJudged(QClipboard::Clipboard); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request.globalPos());
        return true;
    }

    // Where the desktop keeps the mouse's selection, the middle button pastes
    // it where its press put the cursor.
    bool middleButtonJudged(const QMouseEvent& click)
    {
        if (click.button() != Qt::MiddleButton || box_->isReadOnly()
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        box_->deselect();
        return pasteJudged(QClipboard::Selection);
    }

    // A drop goes in where it lands, its first line in ASCII digits; text
    // dragged within the box leaves its place as it goes.
    bool dropJudged(QDropEvent& drop)
    {
        if (box_->isReadOnly() || !drop.mimeData()->hasText())
            return false;
        const QString text = drop.mimeData()->text();
        const QString line = brought(text);
        QString made = box_->text();
        qsizetype at = box_->cursorPositionAt(drop.position().toPoint());
        if (drop.source() == box_ && drop.dropAction() == Qt::MoveAction && box_->hasSelectedText()) {
            const qsizetype from = box_->selectionStart();
            const qsizetype length = box_->selectedText().size();
            made.remove(from, length);
            at = at >= from + length ? at - length : std::min(at, from);
        }
        if (!takes(line, made, at)) {
            drop.setDropAction(Qt::IgnoreAction);
            drop.ignore();
            return true;
        }
        if (line == text)
            return false;
        QMimeData judged;
        judged.setText(line);
        QDropEvent instead(drop.position(), drop.possibleActions(), &judged, drop.buttons(), drop.modifiers());
        instead.setDropAction(drop.dropAction());
        handingOn_ = true;
        QCoreApplication::sendEvent(box_, &instead);
        handingOn_ = false;
        drop.setDropAction(instead.dropAction());
        drop.setAccepted(instead.isAccepted());
        return true;
    }

    // Whether `typed` may go into `made` at `at`: each of its characters is
    // judged as typed there in turn, against the text the ones before it
    // made. The first refused one is refused with its message or beep, and
    // the whole text with it.
    bool takes(const QString& typed, QString made, qsizetype at) const
    {
        if (!judging())
            return true;
        for (const QChar c : typed) {
            if (c.unicode() < 32 || filter_(s_, c.unicode(), made, *box_) == 0) {
                if (movesOn_)
                    QApplication::beep();
                return false;
            }
            made.insert(at++, c);
        }
        return true;
    }

    Session& s_;
    QLineEdit* box_;
    KeyFilterFunction filter_;
    std::function<bool()> applies_;
    bool handingOn_ = false;   // the judged drop on its way to the box
    bool movesOn_ = false;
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
    return applyVerdict(session, numberKeyVerdict(key, textLessSelection(box)), box);
}

int FilterDecimalKey(Session& session, int key, const QLineEdit& box)
{
    return applyVerdict(session, decimalKeyVerdict(key, textLessSelection(box)), box);
}

void attachNumberKeyFilter(Session& session, QLineEdit* box, std::function<bool()> applies)
{
    new KeyFilter(
        session, box,
        [](Session& s, int key, const QString& made, const QLineEdit& b) {
            return applyVerdict(s, numberKeyVerdict(key, made), b);
        },
        std::move(applies));
}

void attachDecimalKeyFilter(Session& session, QLineEdit* box)
{
    new KeyFilter(session, box, [](Session& s, int key, const QString& made, const QLineEdit& b) {
        return applyVerdict(s, decimalKeyVerdict(key, made), b);
    });
}

void attachDigitKeyFilter(Session& session, QLineEdit* box, bool onePoint, bool quietSecondPoint)
{
    const auto filter = onePoint
        ? (quietSecondPoint ? KeyFilterFunction([](Session&, int key, const QString& made, const QLineEdit&) {
               const int kept = digitKeyVerdict(key, made, true).key;
               if (kept == 0 && key != keycode::point)
                   QApplication::beep();
               return kept;
           })
                            : KeyFilterFunction([](Session&, int key, const QString& made, const QLineEdit&) {
                                  const int kept = digitKeyVerdict(key, made, true).key;
                                  if (kept == 0)
                                      QApplication::beep();
                                  return kept;
                              }))
        : KeyFilterFunction([](Session&, int key, const QString& made, const QLineEdit&) {
              const int kept = digitKeyVerdict(key, made, false).key;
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

void attachDigitKeyFilterMovingOn(Session& session, QLineEdit* box)
{
    auto* filter = new KeyFilter(session, box, [](Session&, int key, const QString& made, const QLineEdit&) {
        return digitKeyVerdict(key, made, true).key;
    });
    filter->moveOnRefusedKeys();
}

} // namespace shell
