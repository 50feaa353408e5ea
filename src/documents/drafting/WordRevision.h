#pragma once

#include <QByteArray>
#include <QString>

namespace documents {

// Whether a revised copy is a Word package whose settings can carry the
// change-tracking switch (.docx and .docm); .doc files open as they are.
bool isWordPackage(const QString& extension);

// The Word package with change tracking switched on in its settings part
// (word/settings.xml: <w:trackRevisions/>), every other part left as it was.
// A package without a settings part gets none and comes back unchanged.
// Throws RuleError when the bytes are no readable package.
QByteArray withTrackedChanges(const QByteArray& package);

// Whether the package's settings switch change tracking on.
bool tracksChanges(const QByteArray& package);

namespace texts {
inline const QString notWordPackage = QStringLiteral("附件不是可以读取的Word文档，无法打开修订。");
}

} // namespace documents
