#pragma once

#include "platform/AppError.h"
#include "platform/FileDialogs.h"

#include <QList>
#include <QStringList>

#include <optional>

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
    void clear() { asked.clear(); answers.clear(); failure.reset(); }

    QList<platform::FileDialogRequest> asked;
    QStringList answers;   // consumed in order
    std::optional<platform::AppError> failure;
};

} // namespace testing
