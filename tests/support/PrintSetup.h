#pragma once

// The printer set-up dialog answered as a user answers it, and the pages of
// what went to a PDF file.

#include "support/Drive.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testing {

// Answers the print dialog that opens next: the user picks the file, the
// last entry of the printer list (offered where no printer is installed
// too), types the file's name over the one offered and presses OK. What
// kept it from doing so lands in `complaints`, and the dialog is cancelled.
inline void answerPrintSetupWithFile(const QString& file, QStringList& complaints)
{
    QTimer::singleShot(0, [file, &complaints] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            complaints << QStringLiteral("no dialog");
            return;
        }
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || printers->count() == 0 || !name) {
            complaints << QStringLiteral("no printer and no file offered");
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);
        if (!name->isEnabled()) {
            complaints << QStringLiteral("the file's name cannot be typed");
            dialog->reject();
            return;
        }
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        drive::type(name, file);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// The two ways a print fails that the cases try: the file chosen earlier
// lost its folder ("folderGone" true); no printer is installed and no file
// chosen (false), a case to skip where a printer is installed
// (aPrinterIsInstalled()), which would print on paper.
inline void failedPrintCases()
{
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("the file's folder is gone") << true;
    QTest::newRow("no printer and no file") << false;
}

inline bool aPrinterIsInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The number of pages of a PDF file as poppler's pdfinfo reads it; -1 when
// it cannot read the file (or pdfinfo, of Debian's poppler-utils, is missing).
inline int pdfPages(const QString& file)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0)
        return -1;
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace testing
