#pragma once

#include "claims/allocation/AllocationPayeeBook.h"
#include "claims/allocation/AllocationSharePanel.h"
#include "claims/allocation/AllocationSheetPanel.h"
#include "claims/ClaimWindows.h"
#include "claims/allocation/frm费用分摊.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "platform/db/AsRead.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/core/Money.h"
#include "common/DepartmentTree.h"
#include "platform/focus/ChildWindow.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// The allocation window on the demo sheets, and the helpers its tests drive it with.
// 刘洋 (0004, GW008) of 财务部 with the demo sheets 2026-0102-000001 to -000004.
class AllocationWindowFixture {
protected:
    testing::TestDb fixture_;

    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("missing %s", qPrintable(name));
        return c;
    }
    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }
    static QTreeWidgetItem* entry(QTreeWidget* list, const QString& number)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == u"K"_s + number)
                return list->topLevelItem(i);
        return nullptr;
    }
    static void addDepartment(AllocationSheetPanel* p, const QString& code)
    {
        p->Frame5->TreeView1_DblClick(p->Frame5->TreeView1->itemByKey(u"$"_s + code));
    }
    static void typeShare(AllocationSheetPanel* p, int row, const QString& share)
    {
        p->Frame5->MSFlexGrid2_Click(row, 2);
        p->Frame5->Text1->setText(share);
        p->Frame5->Text1_Enter();   // to the amount
        p->Frame5->Text1_Enter();   // on to the next row
    }

    // The window at the given size with the demo's sheet 2026-0102-000001
    // opened from its list; null when the window never showed.
    // A new sheet shown and split by percentage, paid the given way, with
    // its account, purpose and basis filled in.
    static AllocationSheetPanel* startPercentageSheet(frm费用分摊& w, int payment)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        w.Form_Activate();
        child<QPushButton>(w, u"Command1"_s)->click();
        AllocationSheetPanel* p = w.sheetPanel();
        p->Combo2->setCurrentIndex(1);   // by percentage
        p->Combo2_Click();
        p->Option3[payment]->click();
        p->setAccount(u"660201"_s, u"办公费"_s);
        p->Text17->setText(u"复印机租赁"_s);
        p->Text2->setText(u"按使用量"_s);
        return p;
    }
    AllocationSheetPanel* openDemoSheet(frm费用分摊& w, int width, int height)
    {
        w.resize(width, height);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        testing::drive::clickNode(list, entry(list, u"2026-0102-000001"_s), true);   // opens the sheet
        return w.sheetPanel();
    }

    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        fixture_.db().setEmbeddedNow([] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); });   // the server's clock
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
    }
};
