#pragma once

#include "platform/core/AppError.h"
#include "platform/desktop/FileDialogs.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

namespace testing {

// Records every file dialog the code under test opens and answers with the
// scripted paths in order (an empty path, or none left, is a cancel), or
// fails with the scripted error.
class ScriptedFileDialogs : public platform::FileDialogService {
public:
    QString chooseFile(QWidget*, const platform::FileDialogRequest& request) override
    {
        asked.append(request);
        if (failure)
            throw *failure;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    // Several files: one scripted answer holding the paths one per line.
    QStringList chooseFiles(QWidget* parent, const platform::FileDialogRequest& request) override
    {
        const QString answer = chooseFile(parent, request);
        return answer.isEmpty() ? QStringList{} : answer.split(u'\n');
    }
    // The font dialog: the next scripted font, or a cancel when none is left.
    std::optional<QFont> chooseFont(QWidget*, const QFont& initial, const QString& title) override
    {
        fontsAsked.append({initial, title});
        return fonts.isEmpty() ? std::nullopt : fonts.takeFirst();
    }
    void clear() { asked.clear(); answers.clear(); failure.reset(); fontsAsked.clear(); fonts.clear(); }

    QList<platform::FileDialogRequest> asked;
    QStringList answers;   // consumed in order
    QList<std::pair<QFont, QString>> fontsAsked;   // the font each opened on, and its title
    QList<std::optional<QFont>> fonts;   // consumed in order; an empty one is a cancel
    std::optional<platform::AppError> failure;
};

} // namespace testing
