#pragma once

#include "claims/entry/ClaimService.h"
#include "claims/ClaimWindows.h"
#include "claims/vouchers/VoucherPrintRequest.h"
#include "claims/entry/PayeeAccountPanel.h"
#include "claims/entry/frm报销单处理.h"
#include "platform/db/AsRead.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Conversions.h"
#include "platform/core/Money.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FormHelpers.h"
#include "shell/MDIForm1.h"
#include "signoff/SignoffReadBack.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// Stands in for the voucher printing window: keeps the request it was given.
class VoucherWindowDouble : public platform::ChildWindow, public VoucherPrintTarget {
public:
    explicit VoucherWindowDouble(QWidget* parent) : platform::ChildWindow(parent) { setWindowFlags(Qt::Window); }
    void setVoucherRequest(const VoucherPrintRequest& request) override { received = request; }
    VoucherPrintRequest received;
};

// The claim window on the demo claims, and the helpers its tests drive it with.
// 吴刚 (0010) and 陈静 (0005) of 工程部 with the demo claims 000001 to 000003.
class ClaimWindowFixture {
protected:
    testing::TestDb fixture_;

    void loginAs(const QString& code, const QString& name)
    {
        fixture_.loginAs(code, name, u"0104"_s, u"工程部"_s, u"02"_s);
    }
    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("missing %s", qPrintable(name));
        return c;
    }
    QString one(const QString& sql) { return fixture_.db().scalar(sql).toString(); }
    // A line's 摘要 typed into its open editor, as a user does.
    static void typeSummary(frm报销单处理& w, int row, const QString& text)
    {
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, row, 1);
        auto* summary = lines->viewport()->findChild<QLineEdit*>(u"Text1"_s);
        QVERIFY(summary);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        testing::drive::type(summary, text);
    }
    // The window shown at 1024×700 and active, a new claim started with 新增.
    static bool startNewClaim(frm报销单处理& w)
    {
        if (!testing::drive::showAt(w, 1024, 700))
            return false;
        testing::drive::makeActive(&w);
        testing::drive::click(w, u"cmdNew"_s);
        return true;
    }
    // The new claim in the editor gets one 差旅费 line of 300 and is saved.
    static void writeAndSave(frm报销单处理& w)
    {
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setTextMatrix(1, 1, u"出差"_s);
        w.MSFlexGrid5_Click(1, 2);   // the subject button of the line
        w.设置科目(u"660202"_s, u"差旅费"_s);
        w.MSFlexGrid5_Click(1, 4);   // the amount editor on the line
        QTest::keyClicks(child<QLineEdit>(w, u"Text2"_s), u"300"_s);
        w.保存();
    }

    void init()
    {
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        loginAs(u"0010"_s, u"吴刚"_s);
    }
};
