// A font's description is no error's words; a refusal is told by its kind;
// names that only begin like the platform's steps, and a comment, are none.
void Window::save()
{
    try {
        service_.save();
    } catch (const AmountNeeded& e) {
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, u"提醒"_s)).show(e);
        amount_->setFocus();
    } catch (const platform::AppError& e) {
        errors_.show(e);
    }
    label_->setText(font_.description());
    hint_->setText(errorTextBox_->text() + lastWhat_.what());   // showError(...) is the platform's
}
