#pragma once

#include "platform/FileDialogs.h"

#include <QList>
#include <QStringList>

namespace testing {

// Records every file dialog the code under test opens and answers with the
// scripted paths in order (an empty path, or none left, is a cancel).
class ScriptedFileDialogs : public platform::FileDialogService {
public:
    QString chooseFile(QWidget*, const platform::FileDialogRequest& request) override
    {
        asked.append(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void clear() { asked.clear(); answers.clear(); }

    QList<platform::FileDialogRequest> asked;
    QStringList answers;   // consumed in order
};

} // namespace testing
