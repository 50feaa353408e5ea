#pragma once

#include "signoff/SignoffWindow.h"

namespace signoff {

// The owner-rename sign-off: a room's current household is to carry a new
// name.
class frm业户更名签报 : public SignoffWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm业户更名签报(shell::Session& session, QWidget* parent = nullptr);

protected:
    void clearKindFields() override;
    void householdChosen(const Household& household) override;
    void fillDraft(SignoffDraft& draft) const override;
    void showKindFields(const SignoffSheet& sheet) override;
    void afterSave(const SavedSignoff&) override {}
    void focusField(Field field) override;
    void Form_Activate() override;
    bool missingDetailDisablesActions() const override { return false; }
    bool numberClearsHint() const override { return false; }

private:
    QLineEdit* Text2 = nullptr;   // 原业户姓名
    QLineEdit* Text3 = nullptr;   // 新业户姓名
};

} // namespace signoff
