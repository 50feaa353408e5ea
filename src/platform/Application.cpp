#include "platform/Application.h"

#include "platform/focus/FocusInSight.h"

#include "platform/core/AppError.h"
#include "platform/focus/ApplicationRules.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/focus/OptionGroups.h"
#include "platform/controls/DateTyping.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/focus/ButtonKeys.h"
#include "platform/controls/FocusFrameStyle.h"
#include "platform/controls/UiHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QTranslator>

#include <algorithm>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcHandlers, "quenlor.handlers")
Q_LOGGING_CATEGORY(lcStart, "quenlor.start")

namespace platform {

namespace {

// Texts Qt's Chinese catalogue leaves out, in the Chinese the desktop shows
// for them: the kinds of entry in the file dialog's list.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileIconProvider") != 0)
            return {};
        static const std::pair<const char*, const char16_t*> texts[] = {
            {"Folder", u"文件夹"}, {"File", u"文件"}, {"Drive", u"驱动器"}};
        for (const auto& [english, chinese] : texts)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf16(chinese);
        return {};
    }
};

// A wheel turned over a drop-down list or a spin box (dates among them) that
// the user has not clicked into goes on to what holds it, the work area or a
// scrolled page, instead of changing the value under the pointer: a user
// scrolling down to a window's buttons never changes a figure on the way.
class WheelPassesUnfocusedChoices : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QWidget*>(watched);
        if (!box || !(qobject_cast<const QComboBox*>(box) || qobject_cast<const QAbstractSpinBox*>(box)))
            return false;
        if (event->type() == QEvent::Polish && box->focusPolicy() == Qt::WheelFocus) {
            // A wheel turned over the box no longer clicks the user into it.
            box->setFocusPolicy(Qt::StrongFocus);
            ruleChanged(Rule::WheelPassesUnfocused, box, event);
        } else if (event->type() == QEvent::Wheel && !box->hasFocus()) {
            event->ignore();   // the application hands an ignored wheel to the parent
            return true;
        }
        return false;
    }
};

// A click on what takes no keys (a caption, a greyed control, an empty spot
// of a page or frame) leaves them on the control that had them, as on the
// desktop: Qt gives the focus on a press to the first enabled widget up
// from the one pressed that takes it by a click, and a scrolling page and
// the main window's area (Qt's scroll areas) take it so, though they only
// hold other controls and show no focus. Such a holder (a scrolling page,
// the area, a bare frame or widget) takes no focus by a click: set on every
// one before it first shows, however a window made it. The keys, Tab and
// the wheel reach it as before; a grid, a list or a box clicked takes the
// keys as ever.
class HoldersTakeNoClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish || !watched->isWidgetType())
            return false;
        auto* holder = static_cast<QWidget*>(watched);
        if ((holder->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && onlyHoldsControls(holder)) {
            holder->setFocusPolicy(Qt::FocusPolicy(holder->focusPolicy() & ~Qt::ClickFocus));
            ruleChanged(Rule::HoldersTakeNoClick, holder, event);
        }
        return false;
    }
};

// Shift+F10 asks for the context menu of the control that has the keys, as
// the menu key does: the request goes to it at its text cursor (the middle
// of a control without one), as Qt's own window hands on the menu key's
// request, and the control, or the first of its parents that has a menu,
// shows it. Only the desktop's own plugin on Windows turns Shift+F10 into
// that request itself (the key then never reaches the client). A menu or a
// popup with the keys, F10 alone (the menu bar's) and Shift+F10 with
// another modifier go on as they are.
class ShiftF10AsMenuKey : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || watched != focus || !focus->isEnabled() || QApplication::activePopupWidget()
            || QWidget::keyboardGrabber())
            return false;
        const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint at = cursor.isValid() ? cursor.center() : focus->rect().center();
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at), key->modifiers());
        QCoreApplication::sendEvent(focus, &asked);
        return true;
    }
};

// Tab in a multi-line text box (an opinion, a reason, a document's body) moves
// the focus to the next control and Shift+Tab back, as in every other box,
// instead of going into the text: a keyboard user can leave the box, and no
// tab is stored with what was typed. Set on every such box before it first
// shows, however a window made it.
class TabLeavesTextBoxes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
            rich->setTabChangesFocus(true);
            ruleChanged(Rule::TabLeavesTextBoxes, rich, event);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
            plain->setTabChangesFocus(true);
            ruleChanged(Rule::TabLeavesTextBoxes, plain, event);
        }
        return false;
    }
};

// A multi-line box takes a paste or a drop as its text alone, as the
// desktop's plain box does: no bold, colour, table or picture shows in a box
// whose save keeps only its text. The platform's rich-text box (the document
// bodies, RichTextEdit) takes rich text as ever. Set on every other such box
// before it first shows, however a window made it.
class PlainBoxesTakeText : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        auto* box = qobject_cast<QTextEdit*>(watched);
        if (box && box->acceptRichText() && !qobject_cast<RichTextEdit*>(box)) {
            box->setAcceptRichText(false);
            ruleChanged(Rule::PlainBoxesTakeText, box, event);
        }
        return false;
    }
};

// Tab in a grid, table, list or tree moves the focus to the next control and
// Shift+Tab back, as in every other control, instead of moving the current
// cell: a keyboard user leaves a grid of many cells in one key, and no cell
// is chosen on the way. The arrows move between the cells. Set on every item
// view before it first shows, however a window made it.
class TabLeavesItemViews : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
                view->setTabKeyNavigation(false);
                ruleChanged(Rule::TabLeavesItemViews, view, event);
            }
        return false;
    }
};

// A date or time box goes by its parts, as the desktop's date picker does,
// and drops its calendar down by Alt+Down or F4.
// Tab leaves the box for the next control and Shift+Tab for the one before,
// instead of stepping through its year, month and day: a keyboard user
// tabbing on never changes the date on the way. Tab into the box selects its
// first part (Shift+Tab its last), and a click into a part selects that part,
// so digits typed then replace it; Left and Right move between the parts. Up
// and Down step the selected part round within itself (month 12 Up gives
// month 1 of the same year, hour 23 Up hour 0 of the same day), and a day
// the month has not got becomes its last one while the day the user set
// comes back in a month that has it (12-31 Down gives 11-30, then 10-31).
// Full-width digits, as a Chinese input method types them (as keys or as
// its taken text), go into a part as the digits they are, as in every other
// box (rt::asciiDigits). The arrows in its dropped calendar move the day,
// and Enter or a click on a day takes it; Esc puts the calendar away and
// gives the box back the date it had when the calendar dropped (Qt's own
// calendar takes each day the arrows moved to as the one to go back to).
// A calendar, dropped or a window's own, takes no date typed into it, as the
// desktop's does not: Qt's would show the digits over its days and take the
// date once the keys had paused for a moment, so what the next key did hung
// on how fast the machine delivered the keys; the arrows, the page keys and
// a click pick the day.
// A date typed whole, over the whole box selected or from its first part
// (2026-12-01, 2026/12/1, 20261201), becomes that date, and a text that is
// no date is refused with the box's date kept (platform::DateTyping).
// Every date, time and date-and-time box behaves so, however a window made
// it.
class DateBoxesGoByPart : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched)) {
                box->setWrapping(true);
                ruleChanged(Rule::DateBoxesGoByPart, box, event);
            } else if (auto* calendar = qobject_cast<QCalendarWidget*>(watched);
                       calendar && calendar->isDateEditEnabled()) {
                calendar->setDateEditEnabled(false);
                ruleChanged(Rule::DateBoxesGoByPart, calendar, event);
            }
            return false;
        case QEvent::Show:
            if (QDateTimeEdit* box = droppedFrom(watched)) {
                box->setProperty(dateAsDropped, box->dateTime());
                ruleChanged(Rule::DateBoxesGoByPart, box, event);
            }
            return false;
        case QEvent::KeyPress:
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched); box && box->sectionCount() > 0)
                return typedWhole(box, *static_cast<QKeyEvent*>(event))
                       || keyPressed(box, *static_cast<QKeyEvent*>(event));
            if (watched->isWidgetType())
                return escapedFromCalendar(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::InputMethod:
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched))
                return textTaken(box, *static_cast<QInputMethodEvent*>(event));
            return false;
        case QEvent::FocusOut:
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched); box && typing_.left(box))
                ruleChanged(Rule::DateBoxesGoByPart, box, event);
            return false;
        case QEvent::MouseButtonPress:
            if (QDateTimeEdit* box = boxOf(watched))
                typing_.interrupted(box);
            return false;
        case QEvent::MouseButtonRelease:
            if (clicked(watched, *static_cast<QMouseEvent*>(event)))
                ruleChanged(Rule::DateBoxesGoByPart, watched, event);
            return false;
        default:
            return false;
        }
    }

private:
    // The date a box had when its calendar last dropped, kept on the box.
    static constexpr const char* dateAsDropped = "quenlorDateAsDropped";

    // The box whose calendar `watched` is, as it drops.
    static QDateTimeEdit* droppedFrom(QObject* watched)
    {
        if (!watched->isWidgetType())
            return nullptr;
        auto* popup = static_cast<QWidget*>(watched);
        if (popup->windowType() != Qt::Popup)
            return nullptr;
        return qobject_cast<QDateTimeEdit*>(popup->parentWidget());
    }

    // Esc in a box's dropped calendar: the calendar goes, and the box has
    // the date back that it had when the calendar dropped. Esc in the
    // calendar's year editor only puts that editor away, as Qt does.
    static bool escapedFromCalendar(QWidget* at, const QKeyEvent& key)
    {
        if (key.key() != Qt::Key_Escape || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget* popup = at->window();
        QDateTimeEdit* box = droppedFrom(popup);
        if (!box || !popup->isVisible())
            return false;
        const auto* yearEditor = popup->findChild<QWidget*>(u"qt_calendar_yearedit"_s);
        if (yearEditor && yearEditor->isVisible())
            return false;
        const QVariant kept = box->property(dateAsDropped);
        popup->close();
        if (kept.isValid())
            box->setDateTime(kept.toDateTime());
        return true;
    }

    // The box a press at `watched` is in: the box, or its text.
    static QDateTimeEdit* boxOf(QObject* watched)
    {
        if (auto* box = qobject_cast<QDateTimeEdit*>(watched))
            return box;
        auto* line = qobject_cast<QLineEdit*>(watched);
        return line ? qobject_cast<QDateTimeEdit*>(line->parentWidget()) : nullptr;
    }

    static MessageService* messages()
    {
        Application* app = Application::instance();
        return app ? app->errorChannel() : nullptr;
    }

    // A key on the way of a date typed whole: a character typed goes into
    // it, Enter or Tab ends it (a text that is no date refused, the key
    // kept), any other key ends it with the parts typed so far. True when
    // the key was taken.
    bool typedWhole(QDateTimeEdit* box, const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers chord = key.modifiers() & ~Qt::KeypadModifier;
        const bool plain = !(chord & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const QString text = typedCharacters(key.text());
        if (plain && !text.isEmpty() && text.front().isPrint())
            return typing_.typed(box, text, messages());
        if (isBareModifier(key.key()))
            return false;
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return plain && typing_.confirmed(box, messages());
        default:
            typing_.interrupted(box);
            return false;
        }
    }

    // A typed text with its full-width digits and separators as the ASCII
    // ones they are.
    static QString typedCharacters(const QString& text)
    {
        QString ascii = rt::asciiDigits(text);
        ascii.replace(QChar(0xFF0F), u'/');
        return ascii;
    }

    static bool keyPressed(QDateTimeEdit* box, const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers chord = key.modifiers() & ~Qt::KeypadModifier;
        switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (chord & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            // From its last part (its first, going back) the box itself
            // hands the focus on.
            const bool back = key.key() == Qt::Key_Backtab || (chord & Qt::ShiftModifier);
            box->setCurrentSectionIndex(back ? 0 : box->sectionCount() - 1);
            ruleChanged(Rule::DateBoxesGoByPart, box, &key);
            return false;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (chord != Qt::NoModifier)
                return false;
            selectPart(box, box->currentSectionIndex() + (key.key() == Qt::Key_Right ? 1 : -1));
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_F4: {
            // Alt+Down, Alt+Up and F4 drop a box's calendar down, as a press
            // on its arrow does (Qt's box has no key for it).
            const bool drops = key.key() == Qt::Key_F4 ? chord == Qt::NoModifier : chord == Qt::AltModifier;
            if (!drops || !box->calendarPopup() || box->isReadOnly())
                return false;
            QStyleOptionComboBox look;
            look.initFrom(box);
            look.editable = true;
            look.subControls = QStyle::SC_All;
            const QPointF arrow =
                box->style()->subControlRect(QStyle::CC_ComboBox, &look, QStyle::SC_ComboBoxArrow, box).center();
            QMouseEvent press(QEvent::MouseButtonPress, arrow, box->mapToGlobal(arrow), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &press);
            return true;
        }
        default: {
            const QString ascii = rt::asciiDigits(key.text());
            if (ascii == key.text() || (chord & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return false;
            // An ASCII character's key is its own code.
            const int code = ascii.size() == 1 ? ascii.front().unicode() : key.key();
            QKeyEvent typed(QEvent::KeyPress, code, key.modifiers(), ascii, key.isAutoRepeat(), key.count());
            QCoreApplication::sendEvent(box, &typed);
            return true;
        }
        }
    }

    bool textTaken(QDateTimeEdit* box, const QInputMethodEvent& text)
    {
        if (text.preeditString().isEmpty() && typing_.typed(box, typedCharacters(text.commitString()), messages()))
            return true;
        const QString ascii = rt::asciiDigits(text.commitString());
        if (ascii == text.commitString())
            return false;
        QInputMethodEvent taken(text.preeditString(), text.attributes());
        taken.setCommitString(ascii, text.replacementStart(), text.replacementLength());
        QCoreApplication::sendEvent(box, &taken);
        return true;
    }

    // A click that put the cursor into the box's text, without dragging a
    // selection, selects the part it went into; one into the words before
    // the first part or after the last selects the part beside them. True
    // when it selected one.
    static bool clicked(QObject* watched, const QMouseEvent& click)
    {
        auto* line = qobject_cast<QLineEdit*>(watched);
        auto* box = line ? qobject_cast<QDateTimeEdit*>(line->parentWidget()) : nullptr;
        if (!box || click.button() != Qt::LeftButton || box->sectionCount() == 0 || line->hasSelectedText())
            return false;
        int part = box->currentSectionIndex();
        if (part < 0)
            part = line->cursorPosition() * 2 < line->text().size() ? 0 : box->sectionCount() - 1;
        selectPart(box, part);
        return true;
    }

    static void selectPart(QDateTimeEdit* box, int part)
    {
        part = std::clamp(part, 0, box->sectionCount() - 1);
        box->setCurrentSectionIndex(part);
        box->setSelectedSection(box->sectionAt(part));
    }

    DateTyping typing_;   // the date being typed whole
};

// Every combo box picks an entry only from its list or by the keys that
// step it (picksFromListOnly): Enter, or the focus leaving an editable box,
// never takes its text, a stored value the window showed or a text typed,
// as a pick that runs the window's choice handler. Set on every box as it is
// polished, and again as an edit field it gets later is.
class CombosPickFromTheirListOnly : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::ChildPolished)
            if (auto* box = qobject_cast<QComboBox*>(watched)) {
                picksFromListOnly(box);
                if (event->type() == QEvent::Polish)
                    ruleChanged(Rule::CombosPickFromList, box, event);
            }
        return false;
    }
};

// The one-line box that a key pressed in `watched` types into: the box
// itself, or the text box inside a spin, date or editable list box, which
// holds the focus for it.
QLineEdit* typedInto(QObject* watched)
{
    if (auto* box = qobject_cast<QLineEdit*>(watched))
        return box;
    if (auto* list = qobject_cast<QComboBox*>(watched))
        return list->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
        return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// No one-line box holds two lines: a text pasted into one with a line break
// in it (\r, \n, U+2028, U+2029 or U+0085) goes in up to its first break and
// the rest of it is dropped, as the desktop's one-line box does. Ctrl+V,
// Shift+Insert, the box's context menu, a drop and the middle button's paste
// of the selection all go so; a text of one line is pasted as the box
// pastes it. The line is inserted as the box inserts a paste, so its
// validator, its maximum length and its column's limit judge it. A box whose
// own filter judges its keys takes every paste (the keys, the menu, the
// middle button, a drop) through that filter, which keeps the first line.
class PasteKeepsTheFirstLine : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            if (pictureRefused(watched, *static_cast<QKeyEvent*>(event)))
                return true;
            QLineEdit* box = typedInto(watched);
            return box && !keysJudgedInBox(box) && pasteByKey(box, *static_cast<QKeyEvent*>(event));
        }
        case QEvent::Drop:
            return dropped(watched, static_cast<QDropEvent*>(event));
        case QEvent::MouseButtonRelease:
            return middleButtonPaste(watched, static_cast<QMouseEvent*>(event));
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && pasteFromMenu(menu))
                ruleChanged(Rule::PasteKeepsFirstLine, menu, event);
            return false;
        default:
            return false;
        }
    }

private:
    // A multi-line box (a document's body, an opinion) takes text: the
    // paste keys over a clipboard that holds a picture and no text say so,
    // where the box would drop the picture without a word.
    static bool pictureRefused(QObject* watched, const QKeyEvent& key)
    {
        auto* rich = qobject_cast<QTextEdit*>(watched);
        auto* plain = qobject_cast<QPlainTextEdit*>(watched);
        if ((!rich && !plain) || !key.matches(QKeySequence::Paste)
            || (rich ? rich->isReadOnly() : plain->isReadOnly()))
            return false;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const auto rtf = [](const QString& format) { return format.contains(u"rtf"_s, Qt::CaseInsensitive); };
        if (!data || !data->hasImage() || data->hasText() || data->hasHtml()
            || std::ranges::any_of(data->formats(), rtf))
            return false;
        if (MessageService* shown = Application::instance() ? Application::instance()->errorChannel() : nullptr)
            shown->show(static_cast<QWidget*>(watched), {pasteTexts::textOnly, Icon::Information, Buttons::Ok, {}});
        return true;
    }

    // The first line of a dropped text goes where the whole would have.
    bool dropped(QObject* watched, QDropEvent* drop)
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || handingOn_ || box->isReadOnly() || keysJudgedInBox(box))
            return false;
        const QString text = drop->mimeData()->text();
        const QString line = firstLine(text);
        if (line.size() == text.size())
            return false;
        QMimeData oneLine;
        oneLine.setText(line);
        QDropEvent instead(drop->position(), drop->possibleActions(), &oneLine, drop->buttons(), drop->modifiers());
        instead.setDropAction(drop->dropAction());
        handingOn_ = true;
        QCoreApplication::sendEvent(box, &instead);
        handingOn_ = false;
        drop->setDropAction(instead.dropAction());
        drop->setAccepted(instead.isAccepted());
        return true;
    }

    // Where the desktop keeps the mouse's selection, the middle button
    // pastes it at the pointer.
    static bool middleButtonPaste(QObject* watched, const QMouseEvent* click)
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || click->button() != Qt::MiddleButton || box->isReadOnly() || keysJudgedInBox(box)
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        box->deselect();   // as the box's own paste does
        return pasteFirstLine(box, QClipboard::Selection);
    }

    // The paste item of a one-line box's context menu (its own, or the one
    // a spin or date box shows for its text) pastes by the rule. True when
    // the menu is such a box's.
    static bool pasteFromMenu(QMenu* menu)
    {
        auto* box = qobject_cast<QLineEdit*>(menu->parentWidget());
        if (!box || keysJudgedInBox(box))
            return false;
        for (QAction* item : menu->actions()) {
            if (!QObject::disconnect(item, SIGNAL(triggered()), box, SLOT(paste()))
                && !QObject::disconnect(item, &QAction::triggered, box, &QLineEdit::paste))
                continue;
            QObject::connect(item, &QAction::triggered, box, [box] {
                if (!pasteFirstLine(box, QClipboard::Clipboard))
                    box->paste();
            });
        }
        return true;
    }

    bool handingOn_ = false;   // the one-line drop on its way to the box
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    speakChinese();
    // The platform's own style, every scroll area holding the keys showing
    // it by its frame (a box of many lines, a list, tree or grid).
    setStyle(new FocusFrameStyle(QStyleFactory::create(style()->name())));
    // Each rule takes its place in the one list (platform/focus/ApplicationRules),
    // which says the order in which they see an event.
    installRule(Rule::WheelPassesUnfocused, new WheelPassesUnfocusedChoices(this));
    installRule(Rule::HoldersTakeNoClick, new HoldersTakeNoClick(this));
    if (platformName() != u"windows"_s)
        installRule(Rule::ShiftF10AsMenuKey, new ShiftF10AsMenuKey(this));
    installRule(Rule::TabLeavesTextBoxes, new TabLeavesTextBoxes(this));
    installRule(Rule::TabLeavesItemViews, new TabLeavesItemViews(this));
    installRule(Rule::DateBoxesGoByPart, new DateBoxesGoByPart(this));
    installRule(Rule::PasteKeepsFirstLine, new PasteKeepsTheFirstLine(this));
    installRule(Rule::CombosPickFromList, new CombosPickFromTheirListOnly(this));
    optionsTakeTabAtChoice(this);
    installRule(Rule::PlainBoxesTakeText, new PlainBoxesTakeText(this));
    pressNamedDefaultsOnly();
    keysBackWhenEnabled();
    keepRowsFromTyping();
    firstArrowTakesFirstEntry();
    findRaisedPanels();
    sight_ = new FocusInSight(this);
}

void Application::speakChinese()
{
    // The client was made for a Simplified Chinese desktop: dates in the
    // regional form, calendars and Qt's own dialogs and buttons in Chinese.
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(chinese, u"qt"_s, u"_"_s, folder))
        installTranslator(qtTexts);
    else
        qCWarning(lcStart).noquote() << "Qt's Chinese translations are missing from" << folder;
    installTranslator(new MissingQtTexts(this));
}

Application::~Application() = default;

Application* Application::instance()
{
    return dynamic_cast<Application*>(QCoreApplication::instance());
}

namespace {

// A key, a press, release or double click, or an input method's text.
bool madeByTheUser(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// An event the event loop hands out itself: from the window system, a
// timer, a queued call, a layout or paint asked for, or one of the client's
// own posted; not one that a handler's work sends on the spot (a focus
// change, a show, a move), which is part of what that handler does.
bool comesFromTheLoop(const QEvent* event)
{
    if (event->spontaneous())
        return true;
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::ZeroTimerEvent:
    case QEvent::MetaCall:
    case QEvent::LayoutRequest:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::DeferredDelete:
    case QEvent::SockAct:
        return true;
    default:
        return event->type() >= QEvent::User;
    }
}

} // namespace

bool Application::notify(QObject* receiver, QEvent* event)
{
    // What a handler threw, shown once where it stopped, over the active
    // window (the receiver may be gone by now).
    const auto report = [this](const AppError& e) {
        qCWarning(lcHandlers).noquote() << "an event handler stopped:" << e.number() << e.description();
        if (messages_)
            showError(*messages_, QApplication::activeWindow(), e);
    };
    // The focus the handler left is judged as the event is done, whether
    // the handler returned or threw.
    struct Delivering {
        FocusInSight* sight;
        bool byTheUser;
        bool fromTheLoop;
        Delivering(FocusInSight* s, const QEvent* e)
            : sight(s), byTheUser(madeByTheUser(e)), fromTheLoop(byTheUser || comesFromTheLoop(e))
        {
            if (sight)
                sight->eventBegins(byTheUser, fromTheLoop);
        }
        ~Delivering()
        {
            if (sight)
                sight->eventEnds(byTheUser, fromTheLoop);
        }
        Delivering(const Delivering&) = delete;
        Delivering& operator=(const Delivering&) = delete;
    } delivering(sight_, event);
    try {
        const QEvent::Type type = event->type();
        const bool atAWidget = receiver->isWidgetType();   // the handler may delete it
        const bool handled = QApplication::notify(receiver, event);
        // Once a key or a click has been handled, and the window has had its
        // say, the focus it moved is judged where the layout put it.
        if (sight_ && atAWidget
            && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                || type == QEvent::MouseButtonDblClick || type == QEvent::InputMethod)) {
            // Shift, Ctrl, Alt or Meta alone moves nothing.
            if (type == QEvent::InputMethod
                || (type == QEvent::KeyPress && !isBareModifier(static_cast<QKeyEvent*>(event)->key())))
                sight_->judgeAfterKey();
            sight_->settle();
        }
        return handled;
    } catch (const AppError& e) {
        report(e);
    } catch (const std::exception& e) {
        report(AppError(errnum::generic, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        report(AppError(errnum::generic, u"未知错误"_s));
    }
    return false;
}

} // namespace platform
