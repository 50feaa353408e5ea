#pragma once

#include "contracts/ContractPaymentService.h"

// A payment of 3000 on the first instalment of the test contract HT-T1
// (30000, 5000 paid), as 杨磊 (0006) of 阳光花园 enters it on 2026-12-10.
// Plan ids 1 and 2 stand for the contract's two instalments of 10000: a
// case puts the ids of the plan rows it added in their place.
inline contracts::ContractPayment contractPaymentDraft()
{
    using namespace Qt::StringLiterals;
    const auto m = [](const QString& text) { return platform::Money::fromText(text); };
    contracts::ContractPayment p;
    p.contractNo = u"HT-T1"_s;
    p.contractName = u"测试养护合同"_s;
    p.contractTotal = m(u"30000"_s);
    p.contractPaid = m(u"5000.00"_s);
    p.amount = m(u"3000"_s);
    p.methodIndex = 0;
    p.methodText = u"银行-网上银行"_s;
    p.kindText = u"预算"_s;
    p.categoryText = u"办公费"_s;
    p.handlerText = u"0006 杨磊"_s;
    p.invoiceNo = u" FP-01 "_s;
    p.payee = u"绿源园林"_s;
    p.payeeBank = u"中国银行"_s;
    p.payeeAccount = u"601382"_s;
    p.deptCode = u"0105"_s;
    p.deptCategory = u"03"_s;
    p.paymentDate = QDate(2026, 12, 10);
    p.account = u"660203"_s;
    p.organisationName = u"测试物业公司"_s;
    p.instalments = {{1, m(u"10000"_s), true, m(u"3000"_s)}, {2, m(u"10000"_s), false, std::nullopt}};
    return p;
}
