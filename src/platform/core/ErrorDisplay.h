#pragma once

#include "platform/core/AppError.h"
#include "platform/core/Messages.h"

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

// The five ways the client words an error.
enum class ErrorForm {
    Description,  // the description alone
    Numbered,     // "错误号：" n CR LF "错误描述：" description
    Short,        // n + " " + description
    Inline,       // "错误号:" n " 错误描述: " description, on one line
    Piped,        // n + "|" + description
    Bracketed,    // "(" n ")" description, run together
};

QString errorText(const AppError& e, ErrorForm form);

// How a window's box shows an error: the form, the title, the icon and any
// words before and after the error. An empty title shows the program file's name,
// the usual title of these boxes. A box titled with the program's own title
// is the bare box (text and OK only, no icon); any other carries the
// information icon. A window whose box differs names its icon.
struct ErrorLook {
    ErrorLook(ErrorForm form = ErrorForm::Short, QString title = {}, std::optional<Icon> icon = std::nullopt)
        : form(form), title(std::move(title)), icon(icon)
    {
    }
    // The same look with words put before or after the error.
    ErrorLook precededBy(QString words) const
    {
        ErrorLook look = *this;
        look.before = std::move(words);
        return look;
    }
    ErrorLook followedBy(QString words) const
    {
        ErrorLook look = *this;
        look.after = std::move(words);
        return look;
    }

    ErrorForm form;
    QString title;
    std::optional<Icon> icon;
    QString before;   // words the box puts before the error
    QString after;    // words the box adds after the error
};

// Shows an error as `look` says and logs the details of a database error:
// its statement, the function that ran it, the driver's number and text.
void showError(MessageService& messages, QWidget* parent, const AppError& e, const ErrorLook& look);
void showError(MessageService& messages, QWidget* parent, const AppError& e,
               ErrorForm form = ErrorForm::Short, const QString& title = {},
               std::optional<Icon> icon = std::nullopt);

// The one way a window's handlers report what they throw: each window keeps
// one, with the look its boxes give, and a handler either runs its work
// through run() or hands what it caught to show(). A window that words the
// system's refusals (RuleError) apart from other failures gives their look too;
// a handler that words one kind apart asks for it with withLook.
class ErrorReport {
public:
    ErrorReport(MessageService& messages, QWidget* window, ErrorLook look = {},
                std::optional<ErrorLook> refusals = std::nullopt)
        : messages_(&messages), window_(window), look_(std::move(look))
    {
        if (refusals)
            kinds_.push_back({&isKind<RuleError>, std::move(*refusals)});
    }

    // Shows e over the window in its look, or in the look given to its kind.
    void show(const AppError& e) const
    {
        for (auto kind = kinds_.rbegin(); kind != kinds_.rend(); ++kind)
            if (kind->matches(e)) {
                showError(*messages_, window_, e, kind->look);
                return;
            }
        showError(*messages_, window_, e, look_);
    }
    void operator()(const AppError& e) const { show(e); }

    // Runs a handler's work and shows what it throws; true when the work ran
    // through, false when it stopped on an error (shown by then).
    template <class Work>
    bool run(Work&& work) const
    {
        try {
            std::invoke(std::forward<Work>(work));
            return true;
        } catch (const AppError& e) {
            show(e);
            return false;
        }
    }

    // Runs a handler's work that yields a value and shows what it throws:
    // the value, or nothing when the work stopped on an error (shown by then).
    template <class Work>
    auto value(Work&& work) const -> std::optional<std::invoke_result_t<Work>>
    {
        try {
            return std::invoke(std::forward<Work>(work));
        } catch (const AppError& e) {
            show(e);
            return std::nullopt;
        }
    }

    // The same window's report in another look for every failure, for a
    // handler whose box differs from the window's usual one.
    ErrorReport as(ErrorLook look) const { return ErrorReport(*messages_, window_, std::move(look)); }

    // The same report with the errors of Kind (and of the kinds built on it)
    // in a look of their own, for a handler that words them apart from its
    // other failures in one call; the kind given last is looked at first.
    template <class Kind>
    ErrorReport withLook(ErrorLook look) const
    {
        static_assert(std::is_base_of_v<AppError, Kind>, "a kind of AppError");
        ErrorReport report = *this;
        report.kinds_.push_back({&isKind<Kind>, std::move(look)});
        return report;
    }

    const ErrorLook& look() const { return look_; }

private:
    template <class Kind>
    static bool isKind(const AppError& e)
    {
        return dynamic_cast<const Kind*>(&e) != nullptr;
    }

    // A kind of error the report words in a look of its own.
    struct KindLook {
        bool (*matches)(const AppError&);
        ErrorLook look;
    };

    MessageService* messages_;
    QWidget* window_;
    ErrorLook look_;
    std::vector<KindLook> kinds_;
};

} // namespace platform
